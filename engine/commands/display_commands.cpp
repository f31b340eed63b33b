#include <cstdio>
#include <string>

#include "engine/command_handlers.hpp"
#include "engine/commands/command_fields.hpp"
#include "engine/context.hpp"
#include "engine/scenario_file.hpp"
#include "engine/scenario_state.hpp"
#include "engine/text_window.hpp"
#include "graphics/dib.hpp"
#include "graphics/layer.hpp"
#include "graphics/mag.hpp"
#include "graphics/overlay.hpp"
#include "graphics/screen.hpp"
#include "graphics/transitions.hpp"
#include "resources/menu_ids.hpp"
#include "text/click_wait.hpp"

namespace rk {
namespace {

constexpr char kStaffPicture[] = "back\\Staff.bmp";
constexpr char kFirstScenario[] = "seen0.snr";

// Pictures go under no box: the text window comes back with the next
// character or Cls.
void hideTextWindow(EngineContext& context, ScenarioState& state) {
  if (state.textLayer->isShown == 1) state.textLayer->Hide(context);
}

// The effect codes of BgShow and EventShow. Compared unsigned, so negative
// codes are large ones and draw nothing. 0 only when a pan saw the quit message.
int showWithEffect(EngineContext& context, const std::string& name, int x, int y,
                   uint32_t effect) {
  switch (effect) {
    case 0: LoadDIB(context, DrawTarget::of(context.backDc), name.c_str(), x, y); return 1;
    case 2: return panToBottom(context, name.c_str(), x, y);
    case 4: return panToLeft(context, name.c_str(), x, y);
    case 6: return panToRight(context, name.c_str(), x, y);
    case 8: return panToTop(context, name.c_str(), x, y);
    default: return 1;
  }
}

}  // namespace

// Loads the text window's frame picture; it is seen the next time the window is shown.
int WinLoad(EngineContext& context, ScenarioState& state) {
  const CommandFields fields = CommandFields::take(state);
  const std::string name = fields.name(2);
  state.textLayer->Load(context, fields.integer(0), fields.integer(1), name.c_str());
  return 1;
}

// Shows the text window if hidden, clears its text area and puts the pen at its origin.
int Cls(EngineContext& context, ScenarioState& state) {
  CommandFields::take(state);
  clearTextWindow(context, state);
  return 1;
}

// Draws a MAG picture into the back buffer; a picture that fails has shown its message.
int MagShow(EngineContext& context, ScenarioState& state) {
  const CommandFields fields = CommandFields::take(state);
  const std::string name = fields.name(2);
  hideTextWindow(context, state);
  ShowMAG(context, name.c_str(), fields.integer(0), fields.integer(1));
  return 1;
}

int BgShow(EngineContext& context, ScenarioState& state) {
  const CommandFields fields = CommandFields::take(state);
  const std::string name = fields.name(2);
  hideTextWindow(context, state);
  return showWithEffect(context, name, fields.integer(0), fields.integer(1),
                        uint32_t(fields.integer(3)));
}

// Shows hcg\Event<n>.bmp and marks event n seen, whatever the effect draws.
int EventShow(EngineContext& context, ScenarioState& state) {
  const CommandFields fields = CommandFields::take(state);
  const int32_t number = fields.integer(2);
  char name[32];
  std::snprintf(name, sizeof name, "hcg\\Event%d.bmp", int(number));
  // The table has no entry for other numbers: those are shown but not marked.
  if (number >= 0 && number < kFlagCount) context.eventSeen[number] = 1;
  hideTextWindow(context, state);
  return showWithEffect(context, name, fields.integer(0), fields.integer(1),
                        uint32_t(fields.integer(3)));
}

// Lays a cut-out overlay into the back buffer; nothing is presented.
int NukiShow(EngineContext& context, ScenarioState& state) {
  const CommandFields fields = CommandFields::take(state);
  const std::string name = fields.name(2);
  hideTextWindow(context, state);
  nuki_load(context, name.c_str(), fields.integer(0), fields.integer(1));
  return 1;
}

// Fills a rectangle of the back buffer; only the low byte of each component counts.
int BoxFill(EngineContext& context, ScenarioState& state) {
  const CommandFields fields = CommandFields::take(state);
  hideTextWindow(context, state);
  const ColorRef color = makeColorRef(uint8_t(fields.integer(4)), uint8_t(fields.integer(5)),
                                      uint8_t(fields.integer(6)));
  FillBox(DrawTarget::of(context.backDc), fields.integer(0), fields.integer(1), fields.integer(2),
          fields.integer(3), color);
  return 1;
}

// Brings the back buffer to the window; the mode is compared unsigned.
int ScreenShow(EngineContext& context, ScenarioState& state) {
  const uint32_t mode = uint32_t(CommandFields::take(state).integer(0));
  hideTextWindow(context, state);
  switch (mode) {
    case 0: PresentScreen(context); return 1;
    case 1: return checkerReveal(context);
    case 2: return crossRowWipe(context);
    case 3: return crossColumnWipe(context);
    default: return 1;
  }
}

// The closing sequence: the staff picture, a click, and the story from its
// first file. Saving into slots 1 to 3 stays off until the program ends.
int StaffRoll(EngineContext& context, ScenarioState& state) {
  CommandFields::take(state);
  hideTextWindow(context, state);
  for (int slot = 0; slot < 3; ++slot) context.window->enableMenuItem(kCmdSaveSlot[slot], false);
  FillBox(DrawTarget::of(context.backDc), 0, 0, kScreenWidth, kScreenHeight, 0);
  PresentScreen(context);
  LoadDIB(context, DrawTarget::of(context.backDc), kStaffPicture, 0, 0);
  if (!checkerReveal(context)) return 0;
  // A load chosen in the wait wins: the first file would keep the loaded
  // flags but throw away the loaded scenario.
  bool loaded = false;
  const int waited = clickWait(context, *state.textLayer, state, &loaded, FastForward::Stops);
  if (loaded) return waited;
  return jumpTo(context, state, kFirstScenario) ? 1 : 0;
}

}  // namespace rk
