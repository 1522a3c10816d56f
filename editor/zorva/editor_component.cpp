#include "editor/zorva/editor_component.h"

#include <cmath>
#include <utility>

#include "editor/view_model/direct_markdown_tokenizer.h"
#include "editor/view_model/direct_tokenizer_state.h"
#include "editor/zorva/caret_blink_timers.h"
#include "editor/zorva/editor_actions.h"
#include "editor/zorva/exported_functions.h"
#include "editor/zorva/native_editor_ffi.h"

namespace zanfo::editor::zorva {
namespace {

std::shared_ptr<native::EditorFFI> interfaceFor(std::shared_ptr<native::EditorFFI> given) {
  if (given) return given;
  if (auto module = editorModuleState().nativeInterface) return module;
  return std::make_shared<NativeEditorFFI>();
}

// The caret blinks on the module's timers, each phase drawn on the editor's view.
EditorViewModelServices viewModelServicesFor(const NativeViewRef& view) {
  EditorViewModelServices services;
  services.timers = caretBlinkTimersFor(view);
  return services;
}

}  // namespace

Editor::Editor(double width, double height, EditorOptions options)
    : options_(resolveEditorOptions(options)),
      ffi_(interfaceFor(std::move(options.ffi))),
      width_(width),
      height_(height),
      doc_("untitled", takeContent(options), options_.language),
      engine_(std::make_shared<KeywordSyntaxEngine>()),
      vm_(doc_, editorThemeFor(options_), engine_, viewModelServicesFor(view_)),
      frameSource_(vm_, view_),
      coordinator_(ffi_, native::NativeRenderConfig{options_.fontFamily, options_.fontSize}) {
  vm_.setZorvaMode(true);
  vm_.setDirectTokens(1);
  setZorvaLanguageState(options_.language);
  // The token colours follow the editor's theme from the first frame on, so a light editor
  // never shows the dark palette's colours.
  setZorvaTokenTheme(options_.light ? 1 : 0);

  view_ = NativeViewRef{ffi_, ffi_->create(width, height)};
  // Input, a new size and the view's own scrolling wake the poll loop, which otherwise sleeps.
  ffi_->setWakeHandler(view_.handle, &wakePollLoopFromView, nullptr);
  coordinator_.setHandle(view_.handle);
  noteNativeViewCreated(view_);
  coordinator_.attach(frameSource_);

  EditorModuleState& module = editorModuleState();
  const double measured = ffi_->measureText(view_.handle, "M");
  if (measured > 0) {
    vm_.setCharWidth(measured);
    module.moduleCharWidth = measured;
  }
  ffi_->setGutterWidth(view_.handle, vm_.gutterWidth());
  vm_.onResize(width, height);
  if (ffi_->isIos() > 0) module.isIOSPlatform = 1;
  isIOS_ = module.isIOSPlatform;
  // The host scrolls: the view only adds up its own scrolling for the poll loop to take.
  ffi_->setTsMode(view_.handle, 1);
  // Every key the view model binds reaches it; the view leaves the others to the application.
  ffi_->setKeyFilter(view_.handle, hostTakesKey);
  if (options_.readOnly) setReadOnly(true);
  directRenderOnTouch();
  coordinator_.clearLineCache();
  acquirePollSlot(this);
}

Editor::~Editor() {
  dispose();
}

int Editor::editorSlot() const {
  return editorModuleState().pollSlots.slotOf(this);
}

std::string Editor::getContent() {
  if (!disposed_ && view_.isSet()) {
    EditorPollState state = pollState();
    // What was drained here is drawn by the next tick, even with an application listener in
    // place of the coordinator's.
    if (pollEditorEvents(state) > 0) requestFrameOnNextTick(view_);
  }
  return doc_.buffer.getText();
}

void Editor::setContent(std::string_view text) {
  if (disposed_) return;
  TextBuffer& buffer = doc_.buffer;
  if (buffer.getLength() > 0) buffer.remove(0, buffer.getLength());
  buffer.insert(0, text);
  vm_.viewport.setTotalLines(buffer.getLineCount());
  vm_.viewport.scroll.scrollTo(0);
  vm_.cursorManager.reset(0, 0);
  vm_.syntaxEngine->parse(buffer);
  if (isMd_ == 1) rebuildFenceMap();
  withView([](native::EditorFFI& ffi, KoltEditorHandle h) { ffi.clearLineCache(h); });
  // The view's line cache is empty now: the frame the change renders sends every line.
  coordinator_.clearLineCache();
  vm_.touch();
  // A listener set with onChange renders nothing: the next tick draws the new text then.
  requestFrameOnNextTick(view_);
  directRenderOnTouch();
}

// One letter per line: F for a line inside a fenced block (its closing fence included), N for
// any other, the opening fence included.
void Editor::rebuildFenceMap() {
  const TextBuffer& buffer = doc_.buffer;
  std::string fences;
  bool inFence = false;
  for (std::int64_t line = 0; line < buffer.getLineCount(); ++line) {
    fences += inFence ? 'F' : 'N';
    if (isDirectFenceLine(buffer.getLineView(line))) inFence = !inFence;
  }
  setZorvaMarkdownState(1, fences);
}

void Editor::setLanguage(std::string_view languageId) {
  if (disposed_) return;
  doc_.languageId = languageId;
  vm_.syntaxEngine->setLanguage(languageId);
  vm_.syntaxEngine->parse(doc_.buffer);
  setZorvaLanguageState(languageId);
  isMd_ = languageId == "markdown" ? 1 : 0;
  setZorvaMarkdownState(isMd_, "");
  coordinator_.invalidate();
}

void Editor::setThemeMode(double mode) {
  if (disposed_) return;
  setZorvaTokenTheme(mode);
  withView([](native::EditorFFI& ffi, KoltEditorHandle h) { ffi.clearLineCache(h); });
  coordinator_.invalidate();
}

void Editor::setFont(std::string family, double size) {
  if (disposed_) return;
  // The view model's lines follow the font, so that its scrolling and hit testing use the
  // height the frames are drawn with.
  options_.fontFamily = family;
  if (size > 0 && std::isfinite(size)) {
    options_.fontSize = size;
    vm_.setTheme(editorThemeFor(options_));
  }
  coordinator_.setFont(std::move(family), size);
  coordinator_.render();
}

std::function<void()> Editor::onChange(std::function<void()> listener) {
  return vm_.onChange(std::move(listener));
}

QWidget* Editor::createZorvaWidget() {
  return createEditorZorvaWidget();
}

void Editor::attachToView(QWidget* view) {
  withView([view](native::EditorFFI& ffi, KoltEditorHandle h) { ffi.attachToView(h, view); });
}

void Editor::dispose() {
  if (disposed_) return;
  disposed_ = true;
  releasePollSlot(this);
  coordinator_.detach();
  coordinator_.destroy();
  forgetNativeView(view_);
  view_.handle = KoltEditorHandle::None;
  vm_.destroy();
}

void Editor::flushEvents() {
  if (disposed_) return;
  EditorPollState state = pollState();
  flushEditorEvents(state);
}

EditorPollState Editor::pollState() {
  return EditorPollState{view_,     vm_,      coordinator_, width_, height_, needsInitialRender_,
                         disposed_, readOnly_};
}

void Editor::withView(const std::function<void(native::EditorFFI&, KoltEditorHandle)>& call) {
  if (!disposed_ && view_.isSet()) call(*view_.ffi, view_.handle);
}

void Editor::directRenderOnTouch() {
  if (isIOS_ <= 0) return;
  // Only the touch platform reads the text back; elsewhere a copy would double the memory a
  // large document takes.
  EditorModuleState& module = editorModuleState();
  module.lastDocumentText = doc_.buffer.getText();
  if (view_.isSet()) directRenderText(view_, vm_, module.lastDocumentText);
}

}  // namespace zanfo::editor::zorva
