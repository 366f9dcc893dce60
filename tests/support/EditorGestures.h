#pragma once

// The pointer and key gestures the several-editors tests make on an editor,
// with the names their failure messages use.
enum class Gesture { wheel, click, drag, doubleClick, hover, keys };

inline const char* nameOf(Gesture g)
{
    switch (g)
    {
        case Gesture::wheel: return "wheel";
        case Gesture::click: return "click";
        case Gesture::drag: return "drag";
        case Gesture::doubleClick: return "double-click";
        case Gesture::hover: return "hover";
        case Gesture::keys: return "keys";
    }
    return "";
}
