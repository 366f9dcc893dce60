#include "EditorUi.h"

namespace lv2ui
{
EditorUi::EditorUi(const Instance& instance, const Host& host)
    : hostResize(host.resize),
      ports(*instance.processor, *instance.hosted, instance.portOfParameter, instance.pluginHolds, host.ports),
      embedding(*instance.processor, [this](uint32_t width, uint32_t height)
                {
                    if (userResizing())
                        tellHostSize(width, height);
                })
{
}

// The editor changes its own size only while the user drags its corner. Any
// other change came from the host's window (suil's wrappers resize the
// editor's window directly): telling the host of it would make that size the
// least the host allows.
bool EditorUi::userResizing() const
{
    const auto* editor = embedding.get();
    return editor != nullptr && editor->resizableCorner != nullptr && editor->resizableCorner->isMouseButtonDown();
}

std::unique_ptr<EditorUi> EditorUi::open(const Instance& instance, const Host& host, LV2UI_Widget* widget)
{
    if (instance.processor == nullptr || instance.hosted == nullptr || host.parentWindow == 0 || widget == nullptr
        || host.ports.write == nullptr)
        return nullptr;
    std::unique_ptr<EditorUi> ui(new EditorUi(instance, host));
    // One editor per instance: a second UI of the same instance is refused.
    if (instance.processor->getActiveEditor() != nullptr || !ui->embedding.create()
        || !ui->embedding.setParent(host.parentWindow))
        return nullptr;
    auto& editor = *ui->embedding.get();
    *widget = editor.getWindowHandle();
    // Before the host looks at the window: suil reads the hints when it wraps the editor.
    ui->hints = std::make_unique<SizeHints>(editor);
    uint32_t width = 0, height = 0;
    if (ui->embedding.getSize(width, height))
        ui->tellHostSize(width, height);
    return ui;
}

EditorUi::~EditorUi()
{
    // A drag held while the host closes the editor ends with it, and so does
    // every gesture the host was told of.
    hints.reset();
    embedding.destroy();
    ports.closeGestures();
}

void EditorUi::idle()
{
    loop.idle();
    // The host has laid the editor out at its opening size: from now on it
    // may make it smaller. suil asks for the limits again once told a size.
    uint32_t width = 0, height = 0;
    if (hints != nullptr && hints->allowShrinking() && embedding.getSize(width, height))
        tellHostSize(width, height);
}

int EditorUi::resizeFromHost(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    return embedding.setSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height)) ? 0 : 1;
}

void EditorUi::tellHostSize(uint32_t width, uint32_t height) const
{
    if (hostResize != nullptr && hostResize->ui_resize != nullptr)
        hostResize->ui_resize(hostResize->handle, static_cast<int>(width), static_cast<int>(height));
}
} // namespace lv2ui
