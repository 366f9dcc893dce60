/*
 * Watches the three values, and any change to them runs the same check, which prints each notice
 * to standard error at most once: when it first becomes true or non-empty.
 */
#include "ConsoleNotices.h"

#include <iostream>

#include "NoticeTexts.h"

namespace vy::standalone
{
ConsoleNotices::ConsoleNotices(const juce::Value& noAudio, const juce::Value& note, const juce::Value& settings)
{
    noAudioDevice.referTo(noAudio);
    noteText.referTo(note);
    settingsNote.referTo(settings);
    noAudioDevice.addListener(this);
    noteText.addListener(this);
    settingsNote.addListener(this);
    // Checked once here, so a notice already set before listening began is still printed.
    valueChanged(noAudioDevice);
}

ConsoleNotices::~ConsoleNotices()
{
    noAudioDevice.removeListener(this);
    noteText.removeListener(this);
    settingsNote.removeListener(this);
}

void ConsoleNotices::valueChanged(juce::Value&)
{
    if (! toldNoAudio && (bool) noAudioDevice.getValue())
    {
        toldNoAudio = true;
        std::cerr << "Tarnwick: " << notice::noAudioDevice << "." << std::endl;
    }

    if (const auto note = noteText.toString(); ! toldNote && note.isNotEmpty())
    {
        toldNote = true;
        std::cerr << "Tarnwick: " << note << std::endl;
    }

    // Each flag is set before printing, so later changes, even a new text, print nothing.
    if (const auto note = settingsNote.toString(); ! toldSettings && note.isNotEmpty())
    {
        toldSettings = true;
        std::cerr << "Tarnwick: " << note << std::endl;
    }
}
} // namespace vy::standalone
