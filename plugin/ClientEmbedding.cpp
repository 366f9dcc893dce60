// The X11 declarations come in with the framework's window system.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ClientEmbedding.h"
#include "PrivateXErrors.h"

namespace vy::plugin
{
namespace
{
// The window a window is a child of; 0 for a top-level window.
::Window hostWindowOf(::Window window)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    // With no display there is nothing to query, and 0 means no routing.
    if (display == nullptr)
        return 0;
    auto& x = *juce::X11Symbols::getInstance();
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // A failed query gives 0; only the parent is needed, so the children array is freed at once.
    if (x.xQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        x.xFree(children);
    // A window whose parent is the root is top-level and has no host window.
    return parent == root ? 0 : parent;
}
} // namespace

ClientEmbedding::ClientEmbedding(juce::Component& e) : editor(e), rules(e)
{
    keepWindowErrorsPrivate();
    editor.addComponentListener(this);
    // Calling the listener here routes at once if the editor already has a window.
    componentParentHierarchyChanged(editor);
}

ClientEmbedding::~ClientEmbedding()
{
    rules.endDrag();
    editor.removeComponentListener(this);
}

void ClientEmbedding::componentParentHierarchyChanged(juce::Component&)
{
    auto* window = editor.getTopLevelComponent();
    const auto* peer = juce::ComponentPeer::getPeerFor(window);
    // Routing is rebuilt only when the peer changes, and the old routing is stopped first so it
    // never outlives its window.
    if (peer == routedPeer)
        return;
    rules.stopRouting();
    routedPeer = peer;
    if (peer == nullptr)
        return;
    if (const auto host = hostWindowOf(reinterpret_cast<::Window>(peer->getNativeHandle())))
        rules.route(*window, host);
}
} // namespace vy::plugin
