/*
 * Implements one CLAP plug-in instance around the framework's audio processor. The host's function
 * table and the static extension tables in Trampolines route each call to a PluginInstance method.
 * init builds the message loop, processor, parameter table and gesture helpers, and activate
 * prepares the processor. Host parameter values are written lock-free during process or flush and
 * reach listeners later on the message thread through syncHostChanges. Listener callbacks queue
 * editor changes into a FIFO that process or flush drains to the host.
 */
#include "PluginInstance.h"

#include "HostedProcessor.h"
#include "StateStreams.h"

#include <array>
#include <cstring>

// init takes ownership of what this returns and keeps it only if it is a HostedProcessor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace clapwrap
{
namespace
{
// No real state blob comes near this; a larger stream is refused unread.
constexpr size_t maxStateBytes = 16 * 1024 * 1024;
// Output channels whose inputs the processor reads where the host keeps them.
constexpr int maxChannels = 8;

// A blob the processor would take: asked before it sees the bytes, so that a
// refused load is reported to the host.
bool isLoadableState(const juce::MemoryBlock& blob, const HostedProcessor& processor)
{
    // Empty blobs and blobs too large for the int size the processor takes are refused before the
    // processor is asked.
    if (blob.isEmpty() || blob.getSize() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    return processor.isLoadableState(blob.getData(), static_cast<int>(blob.getSize()));
}
} // namespace

// The C entry points of the instance and its extensions.
struct Trampolines
{
    // Every trampoline reaches its instance through from(); the constructor stores the instance in
    // plugin_data.
    static PluginInstance& self(const clap_plugin_t* p) { return *PluginInstance::from(p); }

    static bool init(const clap_plugin_t* p) { return self(p).init(); }
    // destroy deletes the instance, and the destructor then tears down its members in a fixed
    // order.
    static void destroy(const clap_plugin_t* p) { delete PluginInstance::from(p); }
    static bool activate(const clap_plugin_t* p, double sr, uint32_t minF, uint32_t maxF) { return self(p).activate(sr, minF, maxF); }
    static void deactivate(const clap_plugin_t* p) { self(p).deactivate(); }
    static bool startProcessing(const clap_plugin_t* p) { return self(p).startProcessing(); }
    static void stopProcessing(const clap_plugin_t* p) { self(p).stopProcessing(); }
    static void reset(const clap_plugin_t* p) { self(p).reset(); }
    // A null process record is answered with an error rather than being dereferenced.
    static clap_process_status process(const clap_plugin_t* p, const clap_process_t* pr)
    {
        return pr != nullptr ? self(p).process(*pr) : CLAP_PROCESS_ERROR;
    }
    static const void* getExtension(const clap_plugin_t* p, const char* id) { return id != nullptr ? self(p).extension(id) : nullptr; }
    static void onMainThread(const clap_plugin_t* p) { self(p).onMainThread(); }

    static uint32_t portCount(const clap_plugin_t* p, bool isInput) { return self(p).portCount(isInput); }
    static bool portInfo(const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info)
    {
        return info != nullptr && self(p).portInfo(index, isInput, *info);
    }

    // Two configurations are offered, matching portConfig's ids 0 (stereo) and 1 (mono).
    static uint32_t portConfigCount(const clap_plugin_t*) { return 2; }
    static bool portConfig(const clap_plugin_t* p, uint32_t index, clap_audio_ports_config_t* config)
    {
        return config != nullptr && self(p).portConfig(index, *config);
    }
    static bool selectPortConfig(const clap_plugin_t* p, clap_id id) { return self(p).selectPortConfig(id); }

    static uint32_t paramCount(const clap_plugin_t* p) { return self(p).params != nullptr ? self(p).params->count() : 0; }
    static bool paramInfo(const clap_plugin_t* p, uint32_t index, clap_param_info_t* info)
    {
        const auto* table = self(p).params.get();
        const auto* e = table != nullptr ? table->at(index) : nullptr;
        if (e == nullptr || info == nullptr)
            return false;
        table->fillInfo(*e, *info);
        return true;
    }
    static bool paramValue(const clap_plugin_t* p, clap_id id, double* out) { return out != nullptr && self(p).paramValue(id, *out); }
    static bool valueToText(const clap_plugin_t* p, clap_id id, double value, char* out, uint32_t capacity)
    {
        const auto* table = self(p).params.get();
        const auto* e = table != nullptr ? table->find(id) : nullptr;
        return e != nullptr && table->valueToText(*e, value, out, capacity);
    }
    static bool textToValue(const clap_plugin_t* p, clap_id id, const char* text, double* out)
    {
        const auto* table = self(p).params.get();
        const auto* e = table != nullptr ? table->find(id) : nullptr;
        return e != nullptr && out != nullptr && table->textToValue(*e, text, *out);
    }
    static void flush(const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out) { self(p).flush(in, out); }

    static bool saveState(const clap_plugin_t* p, const clap_ostream_t* s) { return self(p).saveState(s); }
    static bool loadState(const clap_plugin_t* p, const clap_istream_t* s) { return self(p).loadState(s); }

    static uint32_t latencySamples(const clap_plugin_t* p)
    {
        const auto* proc = self(p).processor.get();
        // A negative latency from the processor is reported as 0.
        return proc != nullptr ? static_cast<uint32_t>(std::max(0, proc->getLatencySamples())) : 0u;
    }
    static uint32_t tailSamples(const clap_plugin_t* p)
    {
        const auto* proc = self(p).processor.get();
        // Tail seconds times the sample rate: 0.5 s at 48000 Hz gives 24000 samples. A result that
        // is not positive (NaN included) gives 0, and a huge or infinite one is clamped to
        // INT32_MAX.
        const double samples = proc != nullptr ? proc->getTailLengthSeconds() * proc->getSampleRate() : 0.0;
        return samples > 0.0 ? static_cast<uint32_t>(std::min(samples, double(INT32_MAX))) : 0u;
    }

    // False here means the plug-in does not require hard realtime rendering.
    static bool hardRealtime(const clap_plugin_t*) { return false; }
    static bool setRenderMode(const clap_plugin_t* p, clap_plugin_render_mode mode)
    {
        auto* proc = self(p).processor.get();
        // Only the two known render modes are accepted, and offline marks the processor
        // non-realtime.
        if (proc == nullptr || (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE))
            return false;
        proc->setNonRealtime(mode == CLAP_RENDER_OFFLINE);
        return true;
    }

    // The note-port and note-name extensions answer but report nothing.
    static uint32_t noNotePorts(const clap_plugin_t*, bool) { return 0; }
    static bool noNotePort(const clap_plugin_t*, uint32_t, bool, clap_note_port_info_t*) { return false; }
    static uint32_t noNoteNames(const clap_plugin_t*) { return 0; }
    static bool noNoteName(const clap_plugin_t*, uint32_t, clap_note_name_t*) { return false; }

    static void trackInfoChanged(const clap_plugin_t* p) { self(p).trackInfoChanged(); }
    static void onTimer(const clap_plugin_t* p, clap_id id) { self(p).onTimer(id); }
    static void onFd(const clap_plugin_t* p, int fd, clap_posix_fd_flags_t flags)
    {
        // Descriptor callbacks do their work only when the loop accepts the calling thread.
        if (auto* loop = self(p).loop.get(); loop != nullptr && loop->acceptLoopCall())
            loop->onFd(fd, flags);
    }

    static EditorEmbedding* view(const clap_plugin_t* p) { return self(p).editorView.get(); }
    // Embedded X11 is what the editor offers, whichever host asks (scanners
    // record the answer); whether this host can run it is create's to say.
    static bool guiApiSupported(const clap_plugin_t*, const char* api, bool floating)
    {
        return api != nullptr && !floating && std::strcmp(api, CLAP_WINDOW_API_X11) == 0;
    }
    static bool guiPreferredApi(const clap_plugin_t*, const char** api, bool* floating)
    {
        if (api == nullptr || floating == nullptr)
            return false;
        *api = CLAP_WINDOW_API_X11;
        *floating = false;
        return true;
    }
    static bool guiCreate(const clap_plugin_t* p, const char* api, bool floating)
    {
        // Creation needs a supported API, the host-driven timer (canRunEditor) and the view's own
        // create to succeed.
        return guiApiSupported(p, api, floating) && self(p).canRunEditor() && view(p)->create();
    }
    static void guiDestroy(const clap_plugin_t* p) { self(p).destroyEditor(); }
    // The framework follows the display's scale itself.
    static bool guiSetScale(const clap_plugin_t*, double) { return false; }
    static bool guiGetSize(const clap_plugin_t* p, uint32_t* w, uint32_t* h)
    {
        return w != nullptr && h != nullptr && view(p) != nullptr && view(p)->getSize(*w, *h);
    }
    static bool guiCanResize(const clap_plugin_t* p) { return view(p) != nullptr && view(p)->canResize(); }
    static bool guiResizeHints(const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
    {
        // Hints allow resizing on both axes with no aspect ratio kept, and are given only when the
        // view can resize.
        if (hints == nullptr || !guiCanResize(p))
            return false;
        *hints = { true, true, false, 0, 0 };
        return true;
    }
    static bool guiAdjustSize(const clap_plugin_t* p, uint32_t* w, uint32_t* h)
    {
        return w != nullptr && h != nullptr && view(p) != nullptr && view(p)->adjustSize(*w, *h);
    }
    static bool guiSetSize(const clap_plugin_t* p, uint32_t w, uint32_t h) { return view(p) != nullptr && view(p)->setSize(w, h); }
    static bool guiSetParent(const clap_plugin_t* p, const clap_window_t* window)
    {
        // Only an X11 parent is taken, matching the one API guiApiSupported accepts.
        return window != nullptr && window->api != nullptr && std::strcmp(window->api, CLAP_WINDOW_API_X11) == 0
            && view(p) != nullptr && view(p)->setParent(window->x11);
    }
    // Transient windows and title suggestions apply to floating windows, which are never offered,
    // so both are ignored.
    static bool guiSetTransient(const clap_plugin_t*, const clap_window_t*) { return false; }
    static void guiSuggestTitle(const clap_plugin_t*, const char*) {}
    static bool guiShow(const clap_plugin_t* p) { return view(p) != nullptr && view(p)->setVisible(true); }
    static bool guiHide(const clap_plugin_t* p) { return view(p) != nullptr && view(p)->setVisible(false); }

    // These tables are shared by every instance; each function finds its instance from the plugin
    // pointer it is passed.
    static constexpr clap_plugin_audio_ports_t audioPorts { portCount, portInfo };
    static constexpr clap_plugin_audio_ports_config_t audioPortsConfig { portConfigCount, portConfig, selectPortConfig };
    static constexpr clap_plugin_params_t params { paramCount, paramInfo, paramValue, valueToText, textToValue, flush };
    static constexpr clap_plugin_state_t state { saveState, loadState };
    static constexpr clap_plugin_latency_t latency { latencySamples };
    static constexpr clap_plugin_tail_t tail { tailSamples };
    static constexpr clap_plugin_render_t render { hardRealtime, setRenderMode };
    static constexpr clap_plugin_note_ports_t notePorts { noNotePorts, noNotePort };
    static constexpr clap_plugin_note_name_t noteName { noNoteNames, noNoteName };
    static constexpr clap_plugin_track_info_t trackInfo { trackInfoChanged };
    static constexpr clap_plugin_timer_support_t timerSupport { onTimer };
    static constexpr clap_plugin_posix_fd_support_t fdSupport { onFd };
    static constexpr clap_plugin_gui_t gui { guiApiSupported, guiPreferredApi, guiCreate, guiDestroy, guiSetScale,
                                             guiGetSize, guiCanResize, guiResizeHints, guiAdjustSize, guiSetSize,
                                             guiSetParent, guiSetTransient, guiSuggestTitle, guiShow, guiHide };
};

PluginInstance::PluginInstance(const clap_host_t* h, const clap_plugin_descriptor_t* descriptor) : host(h)
{
    // Only the pointer is stored, so the descriptor has to outlive the instance.
    plugin.desc = descriptor;
    plugin.plugin_data = this;
    plugin.init = Trampolines::init;
    plugin.destroy = Trampolines::destroy;
    plugin.activate = Trampolines::activate;
    plugin.deactivate = Trampolines::deactivate;
    plugin.start_processing = Trampolines::startProcessing;
    plugin.stop_processing = Trampolines::stopProcessing;
    plugin.reset = Trampolines::reset;
    plugin.process = Trampolines::process;
    plugin.get_extension = Trampolines::getExtension;
    plugin.on_main_thread = Trampolines::onMainThread;
}

PluginInstance::~PluginInstance()
{
    // Removing the listener first keeps parameter callbacks from reaching queueForHost while
    // members are being reset.
    if (processor != nullptr)
        processor->removeListener(this);
    // The editor goes before the processor, both before the framework's loop.
    destroyEditor();
    // held goes before params because HeldValues keeps a reference to the table.
    editorView.reset();
    gestures.reset();
    held.reset();
    params.reset();
    processor.reset();
    loop.reset();
}

bool PluginInstance::init()
{
    // A second init reports success and changes nothing.
    if (processor != nullptr)
        return true;

    hostParams = hostExtension<clap_host_params_t>(CLAP_EXT_PARAMS);
    hostGui = hostExtension<clap_host_gui_t>(CLAP_EXT_GUI);
    hostTrackInfo = hostExtension<clap_host_track_info_t>(CLAP_EXT_TRACK_INFO);
    // A host offering only the compatibility id of track-info is used too.
    if (hostTrackInfo == nullptr)
        hostTrackInfo = hostExtension<clap_host_track_info_t>(CLAP_EXT_TRACK_INFO_COMPAT);

    loop = std::make_unique<MessageLoop>(host);

    // A processor that is not a HostedProcessor is dropped and init fails. With processor null,
    // the other methods refuse or return defaults.
    processor.reset(createPluginFilter());
    hosted = dynamic_cast<HostedProcessor*>(processor.get());
    if (hosted == nullptr)
    {
        processor.reset();
        return false;
    }

    // The processor's own layout (stereo in, stereo out) is what the ports offer.
    processor->setBusesLayout(processor->getBusesLayout());

    // The table comes first because held and hostChanged are sized from it; the listener is added
    // only after everything its callbacks touch exists.
    params = std::make_unique<ParamTable>(*processor, *hosted);
    gestures = std::make_unique<OpenGestures>(*processor);
    held = std::make_unique<HeldValues>(*params);
    // One flag per table entry, indexed like the entries: set in applyParamValue, cleared in
    // syncHostChanges.
    hostChanged = std::make_unique<std::atomic<bool>[]>(params->count());
    processor->addListener(this);
    // The editor's size requests go to the host's request_resize when the host offers it.
    editorView = std::make_unique<EditorEmbedding>(*processor, [this](uint32_t width, uint32_t height)
    {
        if (hostGui != nullptr && hostGui->request_resize != nullptr)
            hostGui->request_resize(host, width, height);
    });

    // The host's track info is read once here; later changes arrive through the track-info
    // extension.
    trackInfoChanged();
    return true;
}

bool PluginInstance::activate(double sampleRate, uint32_t, uint32_t maxFramesCount)
{
    // Refused when there is no processor, when already active, for a sample rate that is not
    // positive and finite, or for zero frames; !(sampleRate > 0.0) also catches NaN.
    if (processor == nullptr || active || !(sampleRate > 0.0) || !std::isfinite(sampleRate) || maxFramesCount == 0)
        return false;
    maxFrames = maxFramesCount;
    // maxFrames is unsigned while the framework takes int, hence the clamp.
    const int blockSize = static_cast<int>(std::min<uint32_t>(maxFrames, INT32_MAX));
    // The set-aside buffer is sized for the largest block here, so process can set inputs aside
    // without allocating; a larger block takes the copy path instead.
    crossedInputs.setSize(processor->getTotalNumOutputChannels(), blockSize);
    processor->setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor->prepareToPlay(sampleRate, blockSize);
    active = true;
    return true;
}

void PluginInstance::deactivate()
{
    if (!active)
        return;
    // Open gestures close before the processor is released so the host hears their ends. Host
    // values applied by the last blocks are then announced, since no process call will announce
    // them.
    endGestures();
    processor->releaseResources();
    active = false;
    syncHostChanges();
}

bool PluginInstance::startProcessing()
{
    if (!active)
        return false;
    processing.store(true);
    return true;
}

void PluginInstance::stopProcessing()
{
    processing.store(false);
}

void PluginInstance::reset()
{
    if (processor != nullptr)
        processor->reset();
}

clap_process_status PluginInstance::process(const clap_process_t& p)
{
    if (!active)
        return CLAP_PROCESS_ERROR;

    // Host events are applied before the block runs, so this block already uses them. Editor
    // changes are then drained, with held values repeated.
    applyEvents(p.in_events);
    sendToHost(p.out_events, true);

    const uint32_t frames = p.frames_count;
    // With no frames or no outputs, the events above still count and the call succeeds.
    if (frames == 0 || p.audio_outputs_count == 0 || p.audio_outputs == nullptr)
        return CLAP_PROCESS_CONTINUE;

    auto& out = p.audio_outputs[0];
    // Only the first output port is rendered, up to the processor's channel count.
    const int channels = std::min(static_cast<int>(out.channel_count), processor->getTotalNumOutputChannels());
    if (channels <= 0 || out.data32 == nullptr)
        return CLAP_PROCESS_ERROR;

    for (int c = 0; c < channels; ++c)
        if (out.data32[c] == nullptr)
            return CLAP_PROCESS_ERROR;

    // The processor reads each output channel's input where the host keeps
    // it (the output itself when the host processes in place) and writes the
    // output channels, in one call; an output with no input starts silent.
    // Where an input is another channel's output, which would be overwritten
    // before it is read, the inputs are set aside first.
    const clap_audio_buffer_t* in = p.audio_inputs_count > 0 ? p.audio_inputs : nullptr;
    const int inChannels = in != nullptr && in->data32 != nullptr ? static_cast<int>(in->channel_count) : 0;
    // An output beyond the input's channel count reads the last input channel; a mono input
    // feeding two outputs gives both of them channel 0.
    const auto sourceOf = [&](int c) -> const float* { return inChannels > 0 ? in->data32[std::min(c, inChannels - 1)] : nullptr; };
    bool crossed = false;
    // A crossing is an output's input being a different output's buffer, for example an in-place
    // host with swapped channels where in[0] == out[1].
    for (int c = 0; c < channels; ++c)
        for (int d = 0; d < channels; ++d)
            if (d != c && sourceOf(c) == out.data32[d])
                crossed = true;
    // Setting aside needs the preallocated buffer to hold this block's channels and frames.
    const bool setAside = crossed && channels <= crossedInputs.getNumChannels()
                          && static_cast<int>(frames) <= crossedInputs.getNumSamples();

    std::array<const float*, maxChannels> sources {};
    // With bySources the processor gets each channel's input pointer directly. This needs the
    // channels to fit the fixed array and any crossing to be set aside.
    const bool bySources = channels <= maxChannels && (! crossed || setAside);
    for (int c = 0; c < channels; ++c)
    {
        const float* src = sourceOf(c);
        if (src != nullptr && setAside)
        {
            crossedInputs.copyFrom(c, 0, src, static_cast<int>(frames));
            src = crossedInputs.getReadPointer(c);
        }
        if (bySources)
            sources[(size_t) c] = src;
    }
    for (int c = 0; c < channels; ++c)
    {
        float* dst = out.data32[c];
        const float* src = bySources ? sources[(size_t) c] : sourceOf(c);
        if (src == nullptr)
        {
            // An output with no input is zeroed, and on the bySources path it then serves as its
            // own silent input.
            std::memset(dst, 0, frames * sizeof(float));
            if (bySources)
                sources[(size_t) c] = dst;
        }
        else if (src != dst && ! bySources)
        {
            // On the copy path each input is copied into its output, and the processor then works
            // on the outputs in place.
            std::memcpy(dst, src, frames * sizeof(float));
        }
    }

    // hostBuffer refers to the host's output pointers, so the processor writes straight into them.
    hostBuffer.setDataToReferTo(out.data32, channels, static_cast<int>(frames));
    if (bySources)
        hosted->processBlockFrom(sources.data(), hostBuffer);
    else
        processor->processBlock(hostBuffer, midi);
    // No output channel is reported as constant.
    out.constant_mask = 0;
    return CLAP_PROCESS_CONTINUE;
}

const void* PluginInstance::extension(const char* id) const
{
    // id is never null here, because the trampoline checks it first.
    const auto is = [id](const char* name) { return std::strcmp(id, name) == 0; };
    if (is(CLAP_EXT_AUDIO_PORTS)) return &Trampolines::audioPorts;
    if (is(CLAP_EXT_AUDIO_PORTS_CONFIG)) return &Trampolines::audioPortsConfig;
    if (is(CLAP_EXT_PARAMS)) return &Trampolines::params;
    if (is(CLAP_EXT_STATE)) return &Trampolines::state;
    if (is(CLAP_EXT_LATENCY)) return &Trampolines::latency;
    if (is(CLAP_EXT_TAIL)) return &Trampolines::tail;
    if (is(CLAP_EXT_RENDER)) return &Trampolines::render;
    if (is(CLAP_EXT_NOTE_PORTS)) return &Trampolines::notePorts;
    if (is(CLAP_EXT_NOTE_NAME)) return &Trampolines::noteName;
    if (is(CLAP_EXT_TRACK_INFO) || is(CLAP_EXT_TRACK_INFO_COMPAT)) return &Trampolines::trackInfo;
    if (is(CLAP_EXT_TIMER_SUPPORT)) return &Trampolines::timerSupport;
    if (is(CLAP_EXT_POSIX_FD_SUPPORT)) return &Trampolines::fdSupport;
    if (is(CLAP_EXT_GUI)) return &Trampolines::gui;
    return nullptr;
}

void PluginInstance::onMainThread()
{
    // Where the host's loop runs the framework, the changes reach the
    // listeners on that loop's thread only.
    if (loop != nullptr && loop->drivenByHost() && !loop->acceptLoopCall())
        return;
    syncHostChanges();
}

// Hosts answer request_callback late or never, so host changes also reach
// the editor on the loop's own timer; first, so that the moves they cause are
// dispatched in the same tick.
void PluginInstance::onTimer(clap_id id)
{
    // Timers that are not the loop's own are ignored, and the thread check comes before any
    // framework work.
    if (loop == nullptr || !loop->ownsTimer(id) || !loop->acceptLoopCall())
        return;
    syncHostChanges();
    loop->onTimer(id);
}

// ---- parameters -----------------------------------------------------------

void PluginInstance::applyEvents(const clap_input_events_t* in)
{
    if (in == nullptr || in->size == nullptr || in->get == nullptr || params == nullptr)
        return;
    const uint32_t n = in->size(in);
    for (uint32_t i = 0; i < n; ++i)
    {
        const auto* h = in->get(in, i);
        // Only core parameter-value events large enough for the whole struct are read; every other
        // event is skipped.
        if (h != nullptr && h->space_id == CLAP_CORE_EVENT_SPACE_ID && h->type == CLAP_EVENT_PARAM_VALUE
            && h->size >= sizeof(clap_event_param_value_t))
            applyParamValue(*reinterpret_cast<const clap_event_param_value_t*>(h));
    }
    // When any value is waiting, the host is asked for a main-thread callback, where onMainThread
    // announces it. The flag may still be set from an earlier call.
    if (anyHostChanged.load(std::memory_order_acquire) && host->request_callback != nullptr)
        host->request_callback(host);
}

// Audio thread (or the main thread in an inactive flush): the value reaches
// the parameter and the raw value that the next block reads, with no lock
// and no listener call; the message side hears of it later.
void PluginInstance::applyParamValue(const clap_event_param_value_t& ev)
{
    const auto* e = params->find(ev.param_id);
    float normalised = 0.0f;
    if (e == nullptr || !ParamTable::toNormalised(*e, ev.value, normalised))
        return;
    // The parameter takes the normalised position, while raw takes the value in the parameter's
    // own range, which the processor reads.
    e->param->setValue(normalised);
    e->raw->store(e->param->convertFrom0to1(normalised), std::memory_order_relaxed);
    // The entry flag is released before the summary flag, so a reader that acquires anyHostChanged
    // also sees the entry flag.
    hostChanged[(size_t) params->indexOf(*e)].store(true, std::memory_order_release);
    anyHostChanged.store(true, std::memory_order_release);
}

// Message thread: brings the processor's saved state and the parameters' listeners
// (the editor's controls) up to the values the host set.
void PluginInstance::syncHostChanges()
{
    // The summary flag is cleared first, so a change arriving during the loop sets it again and is
    // handled by the next call.
    if (params == nullptr || !anyHostChanged.exchange(false, std::memory_order_acq_rel))
        return;
    // quietChanges makes queueForHost drop any value callback this triggers, so host-set values
    // are not echoed back to the host.
    const juce::ScopedValueSetter<bool> quiet(quietChanges, true);
    for (uint32_t i = 0; i < params->count(); ++i)
    {
        if (!hostChanged[i].exchange(false, std::memory_order_acq_rel))
            continue;
        const auto& e = *params->at(i);
        const float normalised = e.param->getValue();
        // The processor's record of the raw value is updated first, then the parameter's listeners
        // get the normalised value.
        hosted->rawParameterValueChanged(e.param->getParameterID());
        e.param->sendValueChangedMessageToListeners(normalised);
    }
}

bool PluginInstance::paramValue(clap_id id, double& out) const
{
    const auto* e = params != nullptr ? params->find(id) : nullptr;
    if (e == nullptr)
        return false;
    // The host reads values on its own scale: a 4-way choice at normalised 2/3 reads as 2/3 * 3 =
    // index 2.
    out = ParamTable::fromNormalised(*e, e->param->getValue());
    return true;
}

void PluginInstance::flush(const clap_input_events_t* in, const clap_output_events_t* out)
{
    applyEvents(in);
    // Flush never repeats held values; only process calls carry them block by block.
    sendToHost(out, false);
    // Inactive, the host flushes from its main thread: announce at once.
    if (!active)
        syncHostChanges();
}

void PluginInstance::sendToHost(const clap_output_events_t* out, bool repeatHeldValues)
{
    if (held == nullptr)
        return;
    // The order startCall, drain, repeatOpen is what lets HeldValues repeat only the values not
    // already sent in this call.
    held->startCall();
    toHost.drainTo(out, [this](const EventFifo::Item& item) { held->sent(item); });
    if (repeatHeldValues)
        held->repeatOpen(out);
}

void PluginInstance::queueForHost(int index, uint16_t type, double value)
{
    // Changes made under quietChanges come from the host or from a state load and are not sent
    // back.
    if (quietChanges || params == nullptr)
        return;
    const auto* e = params->forProcessorIndex(index);
    if (e == nullptr)
        return;
    // Value events arrive normalised and are converted to the host's scale, while gesture events
    // carry no value.
    if (type == CLAP_EVENT_PARAM_VALUE)
        value = ParamTable::fromNormalised(*e, static_cast<float>(value));
    // A full FIFO drops the change. request_flush asks the host to drain the FIFO, which also
    // reaches it while inactive.
    toHost.push({ type, e->id, value });
    if (hostParams != nullptr && hostParams->request_flush != nullptr)
        hostParams->request_flush(host);
}

void PluginInstance::audioProcessorParameterChanged(juce::AudioProcessor*, int index, float newValue)
{
    queueForHost(index, CLAP_EVENT_PARAM_VALUE, newValue);
}

void PluginInstance::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index)
{
    // Only a begin that gestures accepts reaches the host, and the same holds for ends below.
    if (gestures != nullptr && gestures->begin(index))
        queueForHost(index, CLAP_EVENT_PARAM_GESTURE_BEGIN, 0.0);
}

void PluginInstance::audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index)
{
    if (gestures != nullptr && gestures->end(index))
        queueForHost(index, CLAP_EVENT_PARAM_GESTURE_END, 0.0);
}

void PluginInstance::audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&)
{
    // Latency, ports and parameter lists never change while the plug-in runs.
}

// ---- the embedded editor --------------------------------------------------

// The editor needs the host's timer driving the framework's messages on the
// host's main thread, where the host calls the editor.
bool PluginInstance::canRunEditor() const
{
    return editorView != nullptr && loop != nullptr && loop->hasHostTimer();
}

// A drag held while the editor goes ends with it; the host hears the end
// when it next flushes or processes, also after the editor is gone.
void PluginInstance::destroyEditor()
{
    if (editorView == nullptr)
        return;
    editorView->destroy();
    if (gestures != nullptr)
        gestures->closeAll();
}

// The host deactivates the plug-in (or destroys it) while the user drags:
// the drag ends there, and the host hears every gesture end.
void PluginInstance::endGestures()
{
    if (editorView != nullptr)
        editorView->endDrag();
    if (gestures != nullptr)
        gestures->closeAll();
}

// ---- state ----------------------------------------------------------------

bool PluginInstance::saveState(const clap_ostream_t* stream)
{
    if (processor == nullptr)
        return false;
    // Host values not yet announced are brought into the processor first, so the saved blob holds
    // them.
    syncHostChanges();
    juce::MemoryBlock blob;
    processor->getStateInformation(blob);
    // An empty state counts as a failed save.
    return !blob.isEmpty() && writeAll(stream, blob.getData(), blob.getSize());
}

bool PluginInstance::loadState(const clap_istream_t* stream)
{
    juce::MemoryBlock blob;
    // readAll gets maxStateBytes as its limit. The blob is checked with the processor before
    // anything loads, so a refused blob leaves the current state as it was.
    if (processor == nullptr || !readAll(stream, blob, maxStateBytes)
        || !isLoadableState(blob, *hosted))
        return false;
    {
        // Changes caused by the load are not queued for the host one by one; the host is asked to
        // rescan all values instead.
        const juce::ScopedValueSetter<bool> quiet(quietChanges, true);
        processor->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    }
    if (hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan(host, CLAP_PARAM_RESCAN_VALUES);
    return true;
}

// ---- audio ports and track info -------------------------------------------

uint32_t PluginInstance::portCount(bool isInput) const
{
    return processor != nullptr ? static_cast<uint32_t>(processor->getBusCount(isInput)) : 0;
}

bool PluginInstance::portInfo(uint32_t index, bool isInput, clap_audio_port_info_t& info) const
{
    auto* bus = processor != nullptr ? processor->getBus(isInput, static_cast<int>(index)) : nullptr;
    if (bus == nullptr)
        return false;
    std::memset(&info, 0, sizeof(info));
    // Port ids are bus indices, and index 0 on each side is the main port.
    info.id = index;
    bus->getName().copyToUTF8(info.name, sizeof(info.name));
    info.flags = index == 0 ? CLAP_AUDIO_PORT_IS_MAIN : 0;
    info.channel_count = static_cast<uint32_t>(bus->getNumberOfChannels());
    // Layouts other than mono and stereo get no port type.
    info.port_type = info.channel_count == 1 ? CLAP_PORT_MONO : info.channel_count == 2 ? CLAP_PORT_STEREO : nullptr;
    // Input and output of the same index may share buffers.
    info.in_place_pair = processor->getBus(!isInput, static_cast<int>(index)) != nullptr ? index : CLAP_INVALID_ID;
    return true;
}

namespace
{
// The two layouts the processor accepts, by configuration id: the same set on
// the input and the output.
const juce::AudioChannelSet& configLayout(clap_id id)
{
    static const juce::AudioChannelSet stereo = juce::AudioChannelSet::stereo();
    static const juce::AudioChannelSet mono = juce::AudioChannelSet::mono();
    return id == 1 ? mono : stereo;
}
} // namespace

bool PluginInstance::portConfig(uint32_t index, clap_audio_ports_config_t& config) const
{
    // Only ids 0 and 1 exist, and configLayout maps 1 to mono and anything else to stereo.
    if (index > 1)
        return false;
    std::memset(&config, 0, sizeof(config));
    const uint32_t channels = static_cast<uint32_t>(configLayout(index).size());
    const char* type = channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
    config.id = index;
    // Copying at most size-1 bytes after the memset keeps the name NUL-terminated.
    std::strncpy(config.name, channels == 1 ? "Mono" : "Stereo", sizeof(config.name) - 1);
    config.input_port_count = 1;
    config.output_port_count = 1;
    config.has_main_input = true;
    config.main_input_channel_count = channels;
    config.main_input_port_type = type;
    config.has_main_output = true;
    config.main_output_channel_count = channels;
    config.main_output_port_type = type;
    return true;
}

// Main thread, while deactivated: the host rescans the ports afterwards.
bool PluginInstance::selectPortConfig(clap_id id)
{
    // Refused while active or for an unknown id; the layout has one input bus and one output bus
    // of the same set.
    if (processor == nullptr || active || id > 1)
        return false;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(configLayout(id));
    layout.outputBuses.add(configLayout(id));
    return processor->setBusesLayout(layout);
}

void PluginInstance::trackInfoChanged()
{
    clap_track_info_t info {};
    // info is used only when the host fills it; otherwise the processor's track properties stay as
    // they are.
    if (processor == nullptr || hostTrackInfo == nullptr || hostTrackInfo->get == nullptr || !hostTrackInfo->get(host, &info))
        return;
    juce::AudioProcessor::TrackProperties props;
    if ((info.flags & CLAP_TRACK_INFO_HAS_TRACK_NAME) != 0)
        props.name = juce::String::fromUTF8(info.name, static_cast<int>(strnlen(info.name, sizeof(info.name))));
    if ((info.flags & CLAP_TRACK_INFO_HAS_TRACK_COLOR) != 0)
        props.colour = juce::Colour(info.color.red, info.color.green, info.color.blue, info.color.alpha);
    processor->updateTrackProperties(props);
}
} // namespace clapwrap
