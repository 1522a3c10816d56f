#include "ui/unplaced.h"

#include <QCoreApplication>
#include <memory>

namespace zanfo::ui::detail {
namespace {

std::unique_ptr<QWidget>& holderSlot() {
  static std::unique_ptr<QWidget> holder;
  return holder;
}

// QApplication's destructor runs post routines first, while widgets can still be deleted;
// a static destructor after it would be too late.
void destroyHolder() {
  holderSlot().reset();
}

}  // namespace

QWidget* unplacedHolder() {
  auto& holder = holderSlot();
  if (!holder) {
    holder = std::make_unique<QWidget>();
    holder->setObjectName(QStringLiteral("zanfo-unplaced-widgets"));
    qAddPostRoutine(destroyHolder);
  }
  return holder.get();
}

}  // namespace zanfo::ui::detail
