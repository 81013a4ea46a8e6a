// kovrune-sound <sounds folder>: writes click.wav, magic.wav and music.ogg into the folder.
#include <cstdio>
#include <string>

#include "effects.h"
#include "music.h"
#include "ogg_writer.h"
#include "tools/tool_report.h"
#include "voices.h"
#include "wav_writer.h"

int main(int argc, char** argv) {
  // Exit code 2 is for a usage error, which keeps it apart from the code 1 returned when a write
  // fails.
  if (argc != 2) {
    std::fprintf(stderr, "usage: kovrune-sound <sounds folder>\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  if (!synth::write_wav(dir + "click.wav", synth::make_click(), synth::kRate)) {
    tools::report_failure("kovrune-sound", "cannot write " + dir + "click.wav");
    return 1;
  }
  if (!synth::write_wav(dir + "magic.wav", synth::make_chime(), synth::kRate)) {
    tools::report_failure("kovrune-sound", "cannot write " + dir + "magic.wav");
    return 1;
  }
  // The music is kept in a local so that its length can be printed after encoding. 0.3 is the
  // Vorbis quality.
  const synth::Stereo music = synth::make_music();
  if (!synth::write_ogg(dir + "music.ogg", music, 0.3f)) {
    tools::report_failure("kovrune-sound", "cannot write " + dir + "music.ogg");
    return 1;
  }
  // The length is taken from the left channel only, because make_stereo gives both channels the
  // same size.
  std::printf("kovrune-sound: music %.1f s\n", static_cast<double>(music.left.size()) / synth::kRate);
  return 0;
}
