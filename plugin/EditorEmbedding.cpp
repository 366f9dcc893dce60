// The X11 declarations come in with the framework's window system, for XSync.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "EditorEmbedding.h"

#include "PrivateXErrors.h"

namespace vy::plugin
{
EditorEmbedding::EditorEmbedding(juce::AudioProcessor& p, std::function<void(uint32_t, uint32_t)> resized)
    : processor(p), onResize(std::move(resized))
{
}

EditorEmbedding::~EditorEmbedding()
{
    destroy();
}

bool EditorEmbedding::create()
{
    // Repeated calls keep the existing editor, so create is safe to call again.
    if (editor == nullptr)
    {
        editor.reset(processor.createEditorIfNeeded());
        if (editor != nullptr)
        {
            editor->addComponentListener(this);
            // The rules are made only once an editor exists, because they hold a reference to it.
            rules = std::make_unique<EmbeddingRules>(*editor);
        }
    }
    return editor != nullptr;
}

void EditorEmbedding::destroy()
{
    // Without an editor there is nothing to undo, so a second destroy does nothing.
    if (editor == nullptr)
        return;
    // A drag held while the host closes the editor ends here, not never.
    rules.reset();
    editor->removeComponentListener(this);
    // The processor hears of the deletion before the editor object is freed.
    processor.editorBeingDeleted(editor.get());
    editor.reset();
}

void EditorEmbedding::endDrag()
{
    if (rules != nullptr)
        rules->endDrag();
}

bool EditorEmbedding::getSize(uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;
    // A negative width or height is clamped to 0 before the unsigned cast.
    width = static_cast<uint32_t>(std::max(0, editor->getWidth()));
    height = static_cast<uint32_t>(std::max(0, editor->getHeight()));
    return true;
}

bool EditorEmbedding::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

bool EditorEmbedding::adjustSize(uint32_t& width, uint32_t& height) const
{
    if (!canResize())
        return false;
    // Each side is capped at 32768 so the cast to int cannot overflow; a request of 4000000000
    // becomes 32768 before the constrainer sees it.
    auto bounds = juce::Rectangle<int>(static_cast<int>(std::min<uint32_t>(width, 1 << 15)),
                                       static_cast<int>(std::min<uint32_t>(height, 1 << 15)));
    if (auto* limits = editor->getConstrainer())
    {
        const auto old = editor->getBounds();
        // Only the bottom and right edges are treated as stretching, so the top-left corner stays
        // fixed while the constrainer corrects the size within the whole desktop.
        limits->checkBounds(bounds, old, juce::Desktop::getInstance().getDisplays().getTotalBounds(true),
                            false, false, true, true);
    }
    width = static_cast<uint32_t>(bounds.getWidth());
    height = static_cast<uint32_t>(bounds.getHeight());
    return true;
}

bool EditorEmbedding::setSize(uint32_t width, uint32_t height)
{
    if (!adjustSize(width, height))
        return false;
    // While the host's size is applied, hostResizing stops componentMovedOrResized from echoing it
    // back to the host.
    const juce::ScopedValueSetter<bool> fromHost(hostResizing, true);
    editor->setSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

void EditorEmbedding::componentMovedOrResized(juce::Component& c, bool, bool wasResized)
{
    // Only sizes the editor chose itself reach onResize.
    if (wasResized && !hostResizing && onResize)
        onResize(static_cast<uint32_t>(c.getWidth()), static_cast<uint32_t>(c.getHeight()));
}

bool EditorEmbedding::setParent(unsigned long x11Window)
{
    if (editor == nullptr || x11Window == 0)
        return false;
    keepWindowErrorsPrivate();
    editor->setOpaque(true);
    // The old routing is dropped before addToDesktop, which gives the editor a new window.
    rules->stopRouting();
    editor->addToDesktop(0, reinterpret_cast<void*>(x11Window));
    editor->setVisible(true);
    // Routing needs a peer; if addToDesktop made none, the call fails below.
    if (editor->getPeer() != nullptr)
        rules->route(*editor, x11Window);
    // Hosts map their window right after this call: the reparenting must have
    // reached the server by then.
    if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
        juce::X11Symbols::getInstance()->xSync(display, False);
    return editor->getPeer() != nullptr;
}

bool EditorEmbedding::setVisible(bool shouldShow)
{
    if (editor == nullptr)
        return false;
    editor->setVisible(shouldShow);
    return true;
}
} // namespace vy::plugin
