#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "native_view/src/editor_view/editor_view.h"
#include "native_view/src/lib/kolt_editor.h"

namespace zanfo::native_view::test {

// One native editor made through the function interface, destroyed at the end of the test.
class NativeEditor {
 public:
  explicit NativeEditor(double width = 400, double height = 300);
  ~NativeEditor();
  NativeEditor(const NativeEditor&) = delete;
  NativeEditor& operator=(const NativeEditor&) = delete;

  KoltEditorHandle handle() const { return handle_; }
  EditorView& state() const;
  QWidget& widget() const;
  QWidget* widget_or_null() const { return kolt_editor_nsview(handle_); }

  // The view painted by its own paint handler into an image of its size.
  QImage paint() const;

 private:
  KoltEditorHandle handle_;
};

// The colour of one pixel; with a tolerance of a few steps per channel for antialiased edges.
QColor pixel(const QImage& image, double x, double y);
bool near(const QColor& actual, const QColor& expected, int tolerance = 2);
QColor rgb(double r, double g, double b);
// expected drawn with alpha over background.
QColor blended(const QColor& over, double alpha, const QColor& background);

}  // namespace zanfo::native_view::test
