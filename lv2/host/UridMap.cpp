/*
 * Maps URIs to numbers under a mutex, giving the n-th new URI the number n. So 0 never denotes a
 * URI, and a null URI maps to 0.
 */
#include "UridMap.h"

#include <algorithm>

namespace lv2host
{
UridMap::UridMap()
{
    mapFeature.handle = this;
    mapFeature.map = mapThunk;
}

LV2_URID UridMap::map(const char* uri)
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto it = std::find(uris.begin(), uris.end(), uri);
    if (it != uris.end())
        return static_cast<LV2_URID>(it - uris.begin()) + 1;
    uris.emplace_back(uri);
    return static_cast<LV2_URID>(uris.size());
}

LV2_URID UridMap::mapThunk(LV2_URID_Map_Handle handle, const char* uri)
{
    return uri != nullptr ? static_cast<UridMap*>(handle)->map(uri) : 0;
}
} // namespace lv2host
