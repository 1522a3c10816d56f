/*
 * Gives tests an editor owned through its handle, an image of what it paints, and helpers for
 * judging pixels. state() and widget() look the handle up on each call and dereference the result,
 * so they need a live editor.
 */
#include "editor_fixture.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "native_view/src/lib/live_editors.h"

namespace zanfo::native_view::test {

NativeEditor::NativeEditor(double width, double height)
    : handle_(kolt_editor_create(width, height)) {}

NativeEditor::~NativeEditor() {
  kolt_editor_destroy(handle_);
}

EditorView& NativeEditor::state() const {
  return *live_editors::find(handle_);
}

QWidget& NativeEditor::widget() const {
  return *kolt_editor_nsview(handle_);
}

QImage NativeEditor::paint() const {
  QImage image(widget().size(), QImage::Format_ARGB32);
  // Magenta shows through wherever the view paints nothing.
  image.fill(Qt::magenta);
  widget().render(&image);
  return image;
}

QColor pixel(const QImage& image, double x, double y) {
  // floor keeps -0.5 outside the image at -1, where a bare cast would give 0.
  return image.pixelColor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool near(const QColor& actual, const QColor& expected, int tolerance) {
  // Alpha is not compared.
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

QColor rgb(double r, double g, double b) {
  return QColor::fromRgbF(r, g, b);
}

QColor blended(const QColor& over, double alpha, const QColor& background) {
  // White at alpha 0.25 over black gives 0.25 in each channel.
  const auto mix = [alpha](double a, double b) { return a * alpha + b * (1 - alpha); };
  return QColor::fromRgbF(mix(over.redF(), background.redF()),
                          mix(over.greenF(), background.greenF()),
                          mix(over.blueF(), background.blueF()));
}

}  // namespace zanfo::native_view::test
