#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

#include "../abi/Clap.h"
#include "EditorEmbedding.h"
#include "EventFifo.h"
#include "HeldValues.h"
#include "MessageLoop.h"
#include "OpenGestures.h"
#include "ParamTable.h"


namespace vy::plugin
{
class HostedProcessor;
}

namespace clapwrap
{
using vy::plugin::EditorEmbedding;
using vy::plugin::HostedProcessor;
using vy::plugin::OpenGestures;

// One CLAP plug-in instance around one processor: the lifecycle calls,
// the process call and the extensions' answers. Created by the factory; the
// host owns it through the clap_plugin record and ends it with destroy.
class PluginInstance : private juce::AudioProcessorListener
{
public:
    PluginInstance(const clap_host_t* host, const clap_plugin_descriptor_t* descriptor);
    ~PluginInstance() override;

    const clap_plugin_t* clapPlugin() const { return &plugin; }
    static PluginInstance* from(const clap_plugin_t* p) { return static_cast<PluginInstance*>(p->plugin_data); }

    // The processor behind the instance (null before init); for in-process tests.
    juce::AudioProcessor* getProcessor() const { return processor.get(); }

private:
    // clap_plugin
    bool init();
    bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    clap_process_status process(const clap_process_t& p);
    const void* extension(const char* id) const;
    void onMainThread();
    void onTimer(clap_id id);

    // parameters
    void applyEvents(const clap_input_events_t* in);
    void applyParamValue(const clap_event_param_value_t& ev);
    void syncHostChanges();
    bool paramValue(clap_id id, double& out) const;
    void flush(const clap_input_events_t* in, const clap_output_events_t* out);
    // The editor's changes waiting for the host, into its output list.
    void sendToHost(const clap_output_events_t* out, bool repeatHeldValues);

    // state
    bool saveState(const clap_ostream_t* stream);
    bool loadState(const clap_istream_t* stream);

    // audio ports and track info
    uint32_t portCount(bool isInput) const;
    bool portConfig(uint32_t index, clap_audio_ports_config_t& config) const;
    bool selectPortConfig(clap_id id);
    bool portInfo(uint32_t index, bool isInput, clap_audio_port_info_t& info) const;
    void trackInfoChanged();

    // the embedded editor
    bool canRunEditor() const;
    void destroyEditor();
    // Ends the editor's drag and every gesture still open with the host.
    void endGestures();

    // juce::AudioProcessorListener: changes made on the message thread.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override;
    void queueForHost(int index, uint16_t type, double value);

    template <typename T>
    const T* hostExtension(const char* id) const
    {
        return host->get_extension != nullptr ? static_cast<const T*>(host->get_extension(host, id)) : nullptr;
    }

    friend struct Trampolines;

    clap_plugin_t plugin {};
    const clap_host_t* host;
    const clap_host_params_t* hostParams = nullptr;
    const clap_host_track_info_t* hostTrackInfo = nullptr;
    const clap_host_gui_t* hostGui = nullptr;

    std::unique_ptr<MessageLoop> loop;
    std::unique_ptr<juce::AudioProcessor> processor;
    HostedProcessor* hosted = nullptr; // the same object as processor
    std::unique_ptr<ParamTable> params;
    std::unique_ptr<OpenGestures> gestures;
    std::unique_ptr<EditorEmbedding> editorView;

    bool active = false;
    std::atomic<bool> processing { false };
    uint32_t maxFrames = 0;

    // The process call's view of the host's channels: refers to them, owns nothing.
    juce::AudioBuffer<float> hostBuffer;
    // Where inputs that lie in other channels' outputs are set aside before
    // any output is written; sized when the plug-in is activated.
    juce::AudioBuffer<float> crossedInputs;
    juce::MidiBuffer midi;

    // Host changes applied on the audio thread, waiting to be announced on the
    // message side (one flag per entry of the parameter table).
    std::unique_ptr<std::atomic<bool>[]> hostChanged;
    std::atomic<bool> anyHostChanged { false };

    // Message thread: set while the wrapper itself moves parameters, so that
    // those moves are not sent back to the host as user gestures.
    bool quietChanges = false;
    EventFifo toHost;
    // Owned by whoever drains toHost.
    std::unique_ptr<HeldValues> held;

    JUCE_DECLARE_NON_COPYABLE(PluginInstance)
};
} // namespace clapwrap
