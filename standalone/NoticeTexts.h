#pragma once

namespace vy::standalone::notice
{
// What the program tells the user about its devices and its settings: in the
// window's strips, or on standard error without a window.
constexpr const char* inputMuted = "Audio input is muted to avoid feedback loop";
constexpr const char* noAudioDevice = "No audio device could be opened";
constexpr const char* settingsNotSaved = "Settings cannot be saved: ";
} // namespace vy::standalone::notice
