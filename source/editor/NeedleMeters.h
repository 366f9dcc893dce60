#pragma once

#include "DesignSpace.h"

// The gate's lamp and the two needle meters: gain reduction and output level.
class NeedleMeters
{
public:
    // What the meters show, read from the processor each tick.
    struct Inputs
    {
        bool live;        // blocks arrive (else everything falls to rest)
        bool compIn;      // the compressor is in the path
        bool stage3;      // the drive's third stage runs
        float gateGrDb;   // gate reduction, dB (0 or negative)
        float compGrDb;   // compressor reduction, dB
        float outputPower; // mean-square output
    };

    explicit NeedleMeters(DesignSpace& space);

    // Advances by dt; true while anything may still move.
    bool step(float dt, const Inputs& in);
    // Both needles, each clipped to its window.
    void paint(juce::Graphics& g) const;

    float getGateLamp() const { return gateLamp; }
    float getGrAngle() const { return grAngle; }
    float getVuAngle() const { return vuAngle; }

private:
    bool hasVu() const;
    void drawNeedle(juce::Graphics& g, const juce::String& prefix, float degrees) const;
    void stepVu(float dt, const Inputs& in);

    DesignSpace& space;
    float gateLamp = 0.0f;
    float grAngle = 0.0f, grAngleRepainted = 0.0f;
    float vuAngle = 0.0f, vuVelocity = 0.0f, vuDrawnAngle = 1.0e9f;
};
