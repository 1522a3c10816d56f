#pragma once

#include <QImage>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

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
  static constexpr double kLineHeight = 19.5;  // of the JSON document's font size 13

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

  double caretX() {
    EXPECT_TRUE(state().primary_cursor);
    return state().primary_cursor ? state().primary_cursor->x : -1;
  }
  // The columns of a line's row where glyphs are painted, the row being `line_height` high:
  // pixels that differ from the row's own background, read at the view's right edge, where no
  // text reaches. The caret's pixels are left out.
  std::vector<bool> inkOfRow(int row, double line_height) {
    const QImage image = paint();
    const double caret = caretX();
    const auto top = static_cast<int>(row * line_height);
    const QColor background = image.pixelColor(image.width() - 2, top + 2);
    std::vector<bool> ink(static_cast<std::size_t>(image.width()), false);
    for (int x = 0; x < image.width(); ++x) {
      if (x >= static_cast<int>(caret) - 1 && x <= static_cast<int>(caret) + 2) continue;
      for (int y = top + 1; y < static_cast<int>((row + 1) * line_height) - 1; ++y)
        if (image.pixelColor(x, y) != background) ink[static_cast<std::size_t>(x)] = true;
    }
    return ink;
  }
  // Whether any column of [from, to) has ink.
  static bool inked(const std::vector<bool>& ink, double from, double to) {
    for (auto x = static_cast<std::int64_t>(std::ceil(from)); x < static_cast<std::int64_t>(to);
         ++x)
      if (x >= 0 && x < static_cast<std::int64_t>(ink.size()) && ink[static_cast<std::size_t>(x)])
        return true;
    return false;
  }

  std::unique_ptr<KoltCodeEditorWidget> widget_;

 private:
  double width_;
  double height_;
};

}  // namespace zanfo::editor::zorva::testing
