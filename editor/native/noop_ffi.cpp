/*
 * Stands in for a native view by appending each interface call to one log and answering from a map
 * of scripted views keyed by handle. The methods written out here log first and then read or
 * change that state; the macro at the end generates the rest, which only log. Queries look a
 * handle up without adding it, while queueEvent and the two handler setters make its entry on
 * first use.
 */
#include "editor/native/noop_ffi.h"

#include <cmath>
#include <utility>

namespace zanfo::editor::native {
namespace {

// Overload resolution picks one of these for each argument that record unpacks.
FfiArg toArg(KoltEditorHandle handle) {
  return handle;
}
FfiArg toArg(double number) {
  return number;
}
// The log outlives the caller's buffer, so the text is copied into an owned string.
FfiArg toArg(std::string_view text) {
  return std::string(text);
}
FfiArg toArg(const QWidget* view) {
  return view;
}

}  // namespace

// The toArg overloads must be declared above this template: argument-dependent lookup would not
// find them later for a double or a std::string_view.
template <typename... Args>
void NoOpFFI::record(std::string_view method, Args... args) {
  calls_.push_back(FfiCall{std::string(method), {toArg(args)...}});
}

// The event is queued before the wake-up, so a handler that reads the queue at once finds it.
void NoOpFFI::queueEvent(KoltEditorHandle h, const native_view::EditorEvent& event) {
  views_[h].events.push_back(event);
  wake(h);
}

// The handler runs inside this call, on the caller's stack.
void NoOpFFI::wake(KoltEditorHandle h) {
  const auto found = views_.find(h);
  if (found == views_.end() || found->second.wakeHandler == nullptr) return;
  found->second.wakeHandler(found->second.wakeContext);
}

std::vector<std::vector<FfiArg>> NoOpFFI::getCalls(std::string_view method) const {
  std::vector<std::vector<FfiArg>> found;
  for (const FfiCall& call : calls_) {
    if (call.method == method) found.push_back(call.args);
  }
  return found;
}

std::vector<std::string> NoOpFFI::log() const {
  std::vector<std::string> lines;
  lines.reserve(calls_.size());
  for (const FfiCall& call : calls_)
    lines.push_back(describeCall(call));
  return lines;
}

// The member pointer lets one lookup serve the width, height, scroll delta and line request alike.
double NoOpFFI::scripted(KoltEditorHandle h, double ScriptedView::*field) const {
  const auto found = views_.find(h);
  return found == views_.end() ? 0 : found->second.*field;
}

template <typename Field>
double NoOpFFI::eventField(KoltEditorHandle h, double index,
                           Field native_view::EditorEvent::*field) const {
  const auto found = views_.find(h);
  // Written as a negation so that NaN, which fails every comparison, is turned away too.
  if (found == views_.end() || !(index >= 0)) return 0;
  const auto& events = found->second.events;
  // A fraction is rounded down and the bound checked before the cast: with two events queued, 1.7
  // reads event 1 and 2.0 answers 0.
  const double at = std::floor(index);
  if (at >= static_cast<double>(events.size())) return 0;
  return static_cast<double>(events[static_cast<std::size_t>(at)].*field);
}

// The size goes to the log alone; getViewWidth and getViewHeight keep answering what was scripted.
KoltEditorHandle NoOpFFI::create(double width, double height) {
  record("create", width, height);
  return static_cast<KoltEditorHandle>(nextHandle++);
}

// Erasing the entry also drops its wake handler, so a later wake for this handle does nothing.
void NoOpFFI::destroy(KoltEditorHandle h) {
  record("destroy", h);
  views_.erase(h);
}

QWidget* NoOpFFI::nsview(KoltEditorHandle h) {
  record("nsview", h);
  return nullptr;
}

void NoOpFFI::beginFrame(KoltEditorHandle h) {
  record("beginFrame", h);
  // As the native view does: a frame that begins answers the request for lines.
  const auto found = views_.find(h);
  if (found != views_.end()) found->second.needsLines = 0;
}

double NoOpFFI::needsLines(KoltEditorHandle h) {
  record("needsLines", h);
  return scripted(h, &ScriptedView::needsLines);
}

double NoOpFFI::measureText(KoltEditorHandle h, std::string_view text) {
  record("measureText", h, text);
  return static_cast<double>(text.size()) * 8;
}

// Counting and reading leave the queue as it is; events stay until clearEvents.
double NoOpFFI::pendingEventCount(KoltEditorHandle h) {
  record("pendingEventCount", h);
  const auto found = views_.find(h);
  return found == views_.end() ? 0 : static_cast<double>(found->second.events.size());
}

double NoOpFFI::getEventType(KoltEditorHandle h, double index) {
  record("getEventType", h, index);
  return eventField(h, index, &native_view::EditorEvent::type);
}

double NoOpFFI::getEventChar(KoltEditorHandle h, double index) {
  record("getEventChar", h, index);
  return eventField(h, index, &native_view::EditorEvent::character);
}

double NoOpFFI::getEventAction(KoltEditorHandle h, double index) {
  record("getEventAction", h, index);
  return eventField(h, index, &native_view::EditorEvent::action);
}

double NoOpFFI::getEventX(KoltEditorHandle h, double index) {
  record("getEventX", h, index);
  return eventField(h, index, &native_view::EditorEvent::x);
}

double NoOpFFI::getEventY(KoltEditorHandle h, double index) {
  record("getEventY", h, index);
  return eventField(h, index, &native_view::EditorEvent::y);
}

void NoOpFFI::clearEvents(KoltEditorHandle h) {
  record("clearEvents", h);
  const auto found = views_.find(h);
  if (found != views_.end()) found->second.events.clear();
}

// The log shows the handle alone; the filter itself can be reached through view(h).
void NoOpFFI::setKeyFilter(KoltEditorHandle h, KoltKeyFilter filter) {
  record("setKeyFilter", h);
  views_[h].keyFilter = std::move(filter);
}

double NoOpFFI::getViewWidth(KoltEditorHandle h) {
  record("getViewWidth", h);
  return scripted(h, &ScriptedView::width);
}

double NoOpFFI::getViewHeight(KoltEditorHandle h) {
  record("getViewHeight", h);
  return scripted(h, &ScriptedView::height);
}

double NoOpFFI::getScrollDelta(KoltEditorHandle h) {
  record("getScrollDelta", h);
  return scripted(h, &ScriptedView::scrollDelta);
}

void NoOpFFI::clearScrollDelta(KoltEditorHandle h) {
  record("clearScrollDelta", h);
  const auto found = views_.find(h);
  if (found != views_.end()) found->second.scrollDelta = 0;
}

// An empty text is logged but leaves the earlier clipboard content. All views share the one
// clipboard.
void NoOpFFI::copyToClipboard(KoltEditorHandle h, std::string_view text) {
  record("copyToClipboard", h, text);
  if (!text.empty()) clipboard = std::string(text);
}

std::string NoOpFFI::clipboardText(KoltEditorHandle h) {
  record("clipboardText", h);
  return clipboard;
}

// The context is kept as a bare pointer, so it must stay valid while a wake-up can still come. A
// null handler turns waking off.
void NoOpFFI::setWakeHandler(KoltEditorHandle h, KoltEditorWakeHandler handler, void* context) {
  record("setWakeHandler", h);
  views_[h].wakeHandler = handler;
  views_[h].wakeContext = context;
}

double NoOpFFI::isIos() {
  record("isIos");
  return iosAnswer;
}

double NoOpFFI::pollTouch(KoltEditorHandle h) {
  record("pollTouch", h);
  return 0;
}

// The calls that are only logged.
#define ZANFO_RECORDER_BODY(result, method, native, recorder, params, args) \
  ZANFO_RECORDER_BODY_##recorder(result, method, params, args)
// The recorder column of the method list picks this body or the empty one below by token pasting.
// The arguments arrive in parentheses, which are stripped before they reach record.
#define ZANFO_RECORDER_BODY_LOGGED(result, method, params, args) \
  result NoOpFFI::method params {                                \
    record(#method, ZANFO_FFI_UNPARENTHESISED args);             \
  }
// Expands to nothing because these methods have their bodies above; a method marked ANSWERED in
// the list needs one written by hand.
#define ZANFO_RECORDER_BODY_ANSWERED(result, method, params, args)
ZANFO_EDITOR_FFI_METHODS(ZANFO_RECORDER_BODY)
#undef ZANFO_RECORDER_BODY
#undef ZANFO_RECORDER_BODY_LOGGED
#undef ZANFO_RECORDER_BODY_ANSWERED

}  // namespace zanfo::editor::native
