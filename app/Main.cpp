#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <iostream>

#include "app/Runner.h"
#include "platform/backends/headless/InputScript.h"
#include "platform/device/DateTime.h"
#include "platform/scene/SceneLoader.h"

namespace {

/// Exit status for a bad scene, input script or option.
constexpr int kBadInput = 2;

}  // namespace

int main(int argc, char** argv) {
  rs::Options o;
  o.scene = std::string(RS_SOURCE_DIR) + "/assets/scenes/main.json";
  CLI::App app{"Rail Strike: the desktop player and the headless runner"};
  app.add_option("--scene", o.scene, "scene file to load");
  app.add_flag("--headless", o.headless, "run without a window");
  app.add_option("--frames", o.frames, "frames to run")->check(CLI::NonNegativeNumber);
  app.add_option("--dt", o.dt, "seconds per frame (a window measures its frames unless given)")
      ->check(CLI::PositiveNumber);
  app.add_option("--input", o.input, "input script to replay");
  app.add_flag("--autoplay", o.autoplay, "play through the real input path");
  app.add_option("--runs", o.runs, "runs to play with --autoplay")->check(CLI::PositiveNumber);
  app.add_flag("--check", o.check, "report authoring errors and exit");
  app.add_option("--trace", o.trace, "write the event trace (JSON Lines) here");
  app.add_option("--seed", o.seed, "seed of the shared random generator");
  app.add_option("--data-dir", o.dataDir, "folder of stored preferences");
  app.add_option("--now", o.now, "start the app's clock here, local time (YYYY-MM-DDTHH:MM:SS)")
      ->check([](const std::string& text) {
        return rs::DateTime::Parse(text) ? std::string()
                                         : "expected a local date and time YYYY-MM-DDTHH:MM:SS, "
                                           "got \"" +
                                               text + "\"";
      });
  app.add_option("--cache-dir", o.cacheDir, "folder of downloads");
  app.add_flag("--offline", o.offline, "no network");
  app.add_option("--size", o.size, "window size WxH");
  app.add_option("--dpi", o.dpi, "screen dpi")->check(CLI::PositiveNumber);
  auto* screenshot = app.add_option("--screenshot", o.screenshot, "write the drawn frame as PNG");
  app.add_option("--screenshot-frame", o.screenshotFrame, "frame to capture, the first being 1")
      ->check(CLI::PositiveNumber)
      ->needs(screenshot);
  screenshot->excludes("--headless");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "railstrike: " << e.what() << '\n';
    return kBadInput;
  }
  o.dtGiven = app.count("--dt") > 0;
  o.framesGiven = app.count("--frames") > 0;
  try {
    return rs::Runner(o).Run();
  } catch (const rs::FileError& e) {
    // A bad scene, template file, input script or atlas: its one line names the file and place.
    std::cerr << e.what() << '\n';
    return kBadInput;
  } catch (const std::invalid_argument& e) {
    std::cerr << "railstrike: " << e.what() << '\n';
    return kBadInput;
  } catch (const std::exception& e) {
    std::cerr << "railstrike: " << e.what() << '\n';
    return 1;
  }
}
