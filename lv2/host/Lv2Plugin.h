#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstdint>
#include <vector>

#include "UridMap.h"

namespace lv2host
{
// One instance of a plug-in with Tarnwick's port layout (two audio inputs,
// two audio outputs, then control inputs), its control values held here as
// a host holds them.
class Lv2Plugin
{
public:
    struct Options
    {
        bool offerUridMap = true;
    };

    Lv2Plugin(const LV2_Descriptor& descriptor, double sampleRate, uint32_t numPorts, Options options);
    Lv2Plugin(const LV2_Descriptor& descriptor, double sampleRate, uint32_t numPorts);
    ~Lv2Plugin();

    bool valid() const { return handle != nullptr; }
    // What a UI's instance access hands over.
    LV2_Handle instance() const { return handle; }

    float& control(uint32_t port) { return controls[port]; }
    void connectAudio(const float* inL, const float* inR, float* outL, float* outR);

    void activate();
    void run(uint32_t frames);
    void deactivate();

    // The state's properties as the plug-in stored them: one blob per key.
    struct Property
    {
        uint32_t key = 0;
        uint32_t type = 0;
        uint32_t flags = 0;
        std::vector<uint8_t> value;
    };
    LV2_State_Status save(std::vector<Property>& out);
    LV2_State_Status restore(const std::vector<Property>& properties);

    UridMap& urids() { return map; }

private:
    const LV2_Descriptor& descriptor;
    UridMap map;
    LV2_Feature mapFeature {};
    std::vector<const LV2_Feature*> features;
    LV2_Handle handle = nullptr;
    const LV2_State_Interface* state = nullptr;
    std::vector<float> controls;
    bool active = false;
};
} // namespace lv2host
