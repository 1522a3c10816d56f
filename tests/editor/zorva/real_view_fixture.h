#pragma once

#include <QImage>
#include <QTest>
#include <memory>
#include <string>

#include "editor/zorva/native_editor_ffi.h"
#include "editor/zorva/widget.h"
#include "native_view/src/editor_view/editor_view.h"
#include "native_view/src/lib/live_editors.h"
#include "tests/editor/zorva/editor_host_fixture.h"

namespace zanfo::editor::zorva::testing {

// A JSON editor widget on the real native view, offscreen, in a font every test machine has,
// driven with real key and mouse events; each event is followed by a poll tick.
class RealView : public EditorHost {
 protected:
  RealView(double width, double height) : width_(width), height_(height) {
    resetZorvaEditorComponent(std::make_shared<NativeEditorFFI>(), timers);
  }
  ~RealView() override { widget_.reset(); }

  // A new widget on the content, after its first tick; the one before goes first.
  KoltCodeEditorWidget& open(std::string content) {
    widget_.reset();
    EditorOptions options = jsonDocumentOptions(std::move(content));
    options.fontFamily = "DejaVu Sans Mono";
    widget_ = std::make_unique<KoltCodeEditorWidget>(width_, height_, options);
    tick();
    return *widget_;
  }
  Editor& editor() { return widget_->editor(); }
  QWidget& view() { return *widget_->widget(); }
  const native_view::EditorView& state() {
    return *native_view::live_editors::find(editor().nativeHandle());
  }
  double charWidth() { return editor().getCharWidth(); }
  double gutter() { return editor().viewModel().gutterWidth(); }
  double scrollLeft() { return editor().viewModel().viewport.scroll.scrollLeft(); }

  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&view(), key, modifiers);
    tick();
  }
  void click(QPointF at) {
    QTest::mouseClick(&view(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    tick();
  }
  QImage paint() {
    QImage image(view().size(), QImage::Format_ARGB32);
    view().render(&image);
    return image;
  }

  std::unique_ptr<KoltCodeEditorWidget> widget_;

 private:
  double width_;
  double height_;
};

}  // namespace zanfo::editor::zorva::testing
