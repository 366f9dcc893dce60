#pragma once

#include <lv2/urid/urid.h>

#include <mutex>
#include <string>
#include <vector>

namespace lv2host
{
// A host's URID map: each URI gets the next number, from 1.
class UridMap
{
public:
    UridMap();

    LV2_URID map(const char* uri);
    const LV2_URID_Map* feature() const { return &mapFeature; }

private:
    static LV2_URID mapThunk(LV2_URID_Map_Handle handle, const char* uri);

    std::mutex lock;
    std::vector<std::string> uris;
    LV2_URID_Map mapFeature {};
};
} // namespace lv2host
