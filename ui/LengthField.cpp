/*
 * Supplies a line edit that runs a caller's callback after Qt has handled its gaining the focus;
 * the maker function returns it, owned by the parent given.
 */
#include "ui/LengthField.h"

#include <QFocusEvent>
#include <utility>

namespace {

class PlainLengthField : public QLineEdit {
 public:
  PlainLengthField(QWidget* parent, std::function<void()> afterFocusIn)
      : QLineEdit(parent), m_afterFocusIn(std::move(afterFocusIn)) {}

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    // Calling an empty std::function would throw.
    if (m_afterFocusIn) m_afterFocusIn();
  }

 private:
  std::function<void()> m_afterFocusIn;
};

}  // namespace

QLineEdit* MakePlainLengthField(QWidget* parent, const std::function<void()>& afterFocusIn) {
  return new PlainLengthField(parent, afterFocusIn);
}
