// qtractor, a host that nobody here wrote, runs a session with Tarnwick LV2
// on an audio track: a JACK dummy server of the test's own, a tone from
// jack_metro into the track, the track's output recorded with jack_rec.
// qtractor starts its engines only with an ALSA sequencer, so where the
// machine has none a silent stand-in is preloaded into it.

#include "HostRun.h"
#include "Lv2TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <unistd.h>

namespace
{
// An audio track through the Master bus, monitoring its input, with
// Tarnwick's Input Gain (control port 4) at +6 dB.
const char* const qtractorSession = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE qtractorSession>
<session version="Qtractor 0.9.31" name="lv2">
 <properties>
  <sample-rate>48000</sample-rate>
  <tempo>120</tempo>
  <ticks-per-beat>960</ticks-per-beat>
  <beats-per-bar>4</beats-per-bar>
  <beat-divisor>2</beat-divisor>
 </properties>
 <devices>
  <audio-engine>
   <audio-bus name="Master" mode="duplex">
    <monitor>false</monitor>
    <channels>2</channels>
    <auto-connect>false</auto-connect>
   </audio-bus>
  </audio-engine>
 </devices>
 <tracks>
  <track name="T" type="audio">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
   </properties>
   <state>
    <mute>false</mute>
    <solo>false</solo>
    <record>false</record>
    <monitor>true</monitor>
    <gain>1</gain>
    <panning>0</panning>
   </state>
   <plugins>
    <plugin type="LV2">
     <filename>@URI@</filename>
     <index>0</index>
     <label>Tarnwick</label>
     <activated>true</activated>
     <params>
      <param index="4" name="Input Gain">6</param>
     </params>
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
)xml";

// Starts the server, qtractor and the tone, records three seconds and ends
// everything it started, by process id.
const char* const qtractorScript = R"sh(
server=tarnwick-lv2-$$
export JACK_DEFAULT_SERVER=$server QT_QPA_PLATFORM=offscreen
qt= metro=
jackd -n $server -d dummy -r 48000 -p 1024 > jackd.log 2>&1 & jack=$!
trap 'kill $metro $qt 2> /dev/null; sleep 1; kill -9 $qt 2> /dev/null; kill $jack; wait' EXIT
waitPort() { for i in $(seq 150); do jack_lsp 2> /dev/null | grep -qx "$1" && return 0; sleep 0.2; done; echo "no port $1"; return 1; }
waitPort system:capture_1 || exit 1
env $PRELOAD qtractor lv2.qtr > qtractor.log 2>&1 & qt=$!
waitPort Qtractor:Master/out_1 || exit 1
jack_metro -n metro -f 1000 -A 0.25 -D 900 -b 60 -a 1 -d 1 > metro.log 2>&1 & metro=$!
waitPort metro:60_bpm || exit 1
jack_connect metro:60_bpm Qtractor:Master/in_1 && jack_connect metro:60_bpm Qtractor:Master/in_2 || exit 1
sleep 0.5
# The recorder drops samples one at a time when its buffer overruns (on a
# loaded machine), which shifts its channels: such a take is made again.
for take in 1 2 3; do
    jack_rec -f rec.wav -d 3 -b 32 -B 1048576 metro:60_bpm Qtractor:Master/out_1 Qtractor:Master/out_2 > rec.log 2>&1 || exit 1
    grep -q overrun rec.log || { echo RECORDED; exit 0; }
    cat rec.log
done
)sh";

double rmsDb(const std::vector<float>& v)
{
    double sum = 0.0;
    for (float x : v)
        sum += static_cast<double>(x) * x;
    return 10.0 * std::log10(sum / static_cast<double>(v.size()));
}
} // namespace

TEST(Qtractor, TarnwickOnATrackSetsTheGainTheSessionHolds)
{
    for (const char* tool : { "/usr/bin/qtractor", "/usr/bin/jackd", "/usr/bin/jack_metro", "/usr/bin/jack_rec" })
        if (!lv2test::isExecutable(tool))
            GTEST_SKIP() << tool << " is not installed";
    LV2TEST_SKIP_IF_INSTRUMENTED();

    lv2test::PrivateHome home;
    std::string text = qtractorSession;
    text.replace(text.find("@URI@"), 5, lv2test::pluginUri);
    std::ofstream(home.path("lv2.qtr")) << text;
    std::ofstream(home.path("run.sh")) << qtractorScript;
    const std::string preload = access("/dev/snd/seq", R_OK | W_OK) == 0 ? "" : "LD_PRELOAD=" TARNWICK_SILENT_SEQ;
    const auto r = lv2test::run(home.command("env PRELOAD='" + preload + "' bash run.sh", 90));
    ASSERT_NE(r.output.find("RECORDED"), std::string::npos) << r.output;

    std::vector<std::vector<float>> rec;
    ASSERT_TRUE(lv2test::readWav(home.path("rec.wav"), rec));
    ASSERT_EQ(rec.size(), 3u);
    ASSERT_GT(rec[0].size(), 100000u);
    const double tone = rmsDb(rec[0]);
    EXPECT_NEAR(tone, -15.6, 1.0) << "the tone reached the recorder whole";
    std::printf("tone %.3f dB, track %+.3f dB, %+.3f dB\n", tone, rmsDb(rec[1]) - tone, rmsDb(rec[2]) - tone);
    EXPECT_NEAR(rmsDb(rec[1]) - tone, 6.0, 0.05);
    EXPECT_NEAR(rmsDb(rec[2]) - tone, 6.0, 0.05);
}
