/*
 * Adds to plain Qt widgets the behaviour that several dialogs share. The check box finds its
 * linked controls by id in its dialog and enables them along with itself. The list leaves drawing
 * to a delegate, which asks the list for each row's text and highlight, so texts, points and
 * threshold all live in the list. The message box centres itself when shown, and the splash
 * recolours its picture once, while being built.
 */
#include "ui/SharedControls.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cmath>

#include "ui/BaseDialog.h"

// --- CEAdvButton ----------------------------------------------------------------------------

CEAdvButton::CEAdvButton(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  // A click applies the new state, so the dependent controls follow the box.
  connect(this, &QCheckBox::clicked, this, [this](bool checked) { SetCheck(checked ? 1 : 0); });
}

// Only notes the id: the control keeps its enabled state until the next SetCheck or
// EnableLinkedControls.
void CEAdvButton::AddLinkedControl(int id) {
  m_linked.push_back(id);
}

QWidget* CEAdvButton::Dialog() const {
  // The dialog the button belongs to, even when it sits inside a group box.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (qobject_cast<QDialog*>(w) != nullptr) return w;
  }
  return parentWidget();
}

// Ids are looked up afresh on each call, so a control may be created after it is linked, and an id
// that finds none is skipped.
void CEAdvButton::EnableLinkedControls(bool enable) {
  QWidget* dialog = Dialog();
  for (const int id : m_linked) {
    if (QWidget* control = FindControl(dialog, id)) control->setEnabled(enable);
  }
}

void CEAdvButton::SetCheck(int state) {
  // The raw value is kept: 2 stays 2 for GetCheck although the box is simply checked, until a
  // click stores 1 or 0.
  m_nCheck = state;
  EnableLinkedControls(state != 0);
  // setChecked does not emit clicked, so this call does not come back into SetCheck.
  setChecked(state != 0);
}

// --- CCustomListCtrl ----------------------------------------------------------------------

namespace {

class CustomRowDelegate : public QStyledItemDelegate {
 public:
  explicit CustomRowDelegate(CCustomListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    QColor background = option.palette.color(QPalette::Base);
    QColor text = option.palette.color(QPalette::Text);
    if (option.state & QStyle::State_Selected) {
      background = option.palette.color(QPalette::Highlight);
      text = option.palette.color(QPalette::HighlightedText);
    } else if (m_list->IsRowHighlighted(row)) {
      background = CCustomListCtrl::HotTrackColour();
      text = option.palette.color(QPalette::HighlightedText);
    }
    // The view paints its rows with a shared painter; without save and restore the pen and font
    // would carry over.
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(text);
    painter->setFont(option.font);
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, m_list->RowText(row));
    painter->restore();
  }

 private:
  CCustomListCtrl* m_list;
};

}  // namespace

CCustomListCtrl::CCustomListCtrl(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new CustomRowDelegate(this));
}

void CCustomListCtrl::AddString(const QString& text) {
  m_strings << text;
  addItem(text);
}

void CCustomListCtrl::ResetContent() {
  clear();
  m_strings.clear();
  m_points.DeleteAllElements();
}

QString CCustomListCtrl::RowText(int row) const {
  // Once the list holds any text of its own, a row beyond those texts is drawn blank, even if its
  // item has text.
  if (!m_strings.isEmpty()) return row >= 0 && row < m_strings.size() ? m_strings[row] : QString();
  const QListWidgetItem* it = item(row);
  return it != nullptr ? it->text() : QString();
}

bool CCustomListCtrl::IsRowHighlighted(int row) const {
  if (m_dThreshold == kNoThreshold || row < kFirstPointRow) return false;
  // Row 5, say, is tested against point 2; with a threshold of 0.01 a y of -0.02 lights it, while
  // exactly 0.01 in both errors does not.
  const int point = row - kFirstPointRow;
  if (point >= m_points.GetSize()) return false;
  const CPrecisionPoint* p = m_points.GetAt(point);
  // The misclosure rows keep their errors in y and z.
  return m_dThreshold < std::fabs(p->y) || m_dThreshold < std::fabs(p->z);
}

void CCustomListCtrl::SetThreshold(double threshold) {
  m_dThreshold = threshold;
  viewport()->update();
}

// --- CMessage -----------------------------------------------------------------------------

CMessage::CMessage(const QString& text, QWidget* owner) : QDialog(owner) {
  m_pText = new QLabel(text, this);
  m_pText->setAlignment(Qt::AlignCenter);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The box only tells the user to wait; whoever shows it takes it away.
  buttons->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pText);
  layout->addWidget(buttons);
  setModal(false);
}

void CMessage::SetText(const QString& text) {
  m_pText->setText(text);
}

QString CMessage::Text() const {
  return m_pText->text();
}

void CMessage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QRect area;
  if (const QWidget* owner = parentWidget()) {
    area = owner->window()->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  // An owner frame of 800 by 600 at (0, 0) and a box of 200 by 100 give (399, 299) - (99, 49) =
  // (300, 250) as the top-left corner. With neither owner nor screen the area is invalid and the
  // box is not moved.
  if (area.isValid()) move(area.center() - rect().center());
}

// --- CLoading -----------------------------------------------------------------------------

namespace {

// The splash picture: a small floor plan of two rooms on a white ground.
QImage SplashPicture() {
  QImage image(160, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  // Smoothed edges would mix the pens with the white, and those mixed pixels would not match the
  // background colour when it is replaced.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(0, 0, 128), 3));
  p.drawRect(15, 15, 80, 90);
  p.drawRect(95, 45, 50, 60);
  p.setPen(QPen(QColor(200, 0, 0), 2));
  p.drawLine(40, 105, 65, 105);
  p.drawLine(95, 65, 95, 85);
  p.end();
  return image;
}

}  // namespace

CLoading::CLoading(QWidget* parent) : QDialog(parent) {
  setWindowTitle("KOV");
  m_strVersion = "6.0";

  auto* picture = new QLabel(this);
  SetControlId(picture, kPicture);
  m_bitmap = SplashPicture();
  // Must come before the pixmap is made, since that is a copy. The picture's corner is plain
  // white, so white is the colour replaced, inside the rooms too.
  ReplaceBitmapBackground(m_bitmap, palette().color(QPalette::Button));
  picture->setPixmap(QPixmap::fromImage(m_bitmap));

  auto* name = new QLabel("KOV", this);
  QFont big = name->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  name->setFont(big);
  auto* version = new QLabel(m_strVersion, this);
  SetControlId(version, kVersionText);
  auto* date = new QLabel(__DATE__, this);
  SetControlId(date, kBuildDateText);

  auto* texts = new QVBoxLayout;
  texts->addWidget(name);
  texts->addWidget(version);
  texts->addWidget(date);
  texts->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(picture);
  layout->addLayout(texts);
}

void ReplaceBitmapBackground(QImage& bitmap, const QColor& colour) {
  if (bitmap.isNull()) return;
  // In an image with a colour table setPixel takes an index, not a colour, so such images are
  // converted first.
  if (bitmap.depth() != 32) bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
  // Read before the loop, because the first pixel visited is this one and it is overwritten.
  const QRgb background = bitmap.pixel(0, 0);
  const QRgb replacement = colour.rgba();
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      if (bitmap.pixel(x, y) == background) bitmap.setPixel(x, y, replacement);
    }
  }
}
