/*
 * Holds a TarnwickProcessor by reference and gives tests direct access to its parameter tree and
 * its block-processing fields. Setting a parameter goes through the tree, and the getters read the
 * chains, crossfade, ramps and restore flag as they currently stand. makeProcessor builds an
 * instance through the plug-in's factory and owns it.
 */
#pragma once

#include "PluginProcessor.h"

#include <memory>

// Test access to the processor: setting parameters in their own units and
// reading the private block-processing state.
struct TarnwickProcessorProbe
{
    explicit TarnwickProcessorProbe(TarnwickProcessor& p) : proc(p) {}

    TarnwickProcessor& proc;

    juce::RangedAudioParameter& param(const char* id) const
    {
        // The id must name a parameter of the tree, because the lookup is dereferenced without a
        // check.
        return *proc.apvts.getParameter(id);
    }

    void set(const char* id, float value) const
    {
        auto& p = param(id);
        // The value is converted from the parameter's own units to its normalised range, so
        // listeners and the host are notified as for a host change.
        p.setValueNotifyingHost(p.convertTo0to1(value));
    }

    float raw(const char* id) const { return proc.apvts.getRawParameterValue(id)->load(); }

    // Indexes chains by the current activeChain, so the chain it returns changes once the
    // processor switches chains.
    const cstrip::Chain& active() const { return proc.chains[proc.activeChain]; }
    const cstrip::Chain& chain(int i) const { return proc.chains[i]; }
    int activeIndex() const { return proc.activeChain; }
    bool crossfading() const { return proc.crossfading; }
    double crossfadePos() const { return proc.crossfadePos; }
    int pendingOrder() const { return proc.pendingOrder; }
    int phase() const { return proc.phase; }
    int rampLength() const { return proc.rampLength; }
    const cstrip::Glide& faderRamp() const { return proc.faderRamp; }
    const cstrip::Glide& inputRamp() const { return proc.inputRamp; }
    bool stereo() const { return proc.stereo; }
    bool restorePending() const { return proc.restorePending.load(); }
    float currentMatch() const { return proc.currentAutoMatchDb.load(); }
};

inline std::unique_ptr<TarnwickProcessor> makeProcessor()
{
    // The factory returns a base-class pointer, and the cast relies on it being a
    // TarnwickProcessor.
    return std::unique_ptr<TarnwickProcessor>(static_cast<TarnwickProcessor*>(createPluginFilter()));
}
