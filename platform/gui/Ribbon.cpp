/*
 * Keeps a ribbon as a model of categories, panels and elements, and builds Qt widgets from it for
 * the one category in view. Changes go into the model first; RecalcLayout then throws the old page
 * away and builds a new one, while the application button and the elements beside the tabs are
 * rebuilt only by LoadModel. Commands live as actions in the CommandRegistry: the widgets mirror
 * their state and trigger them. A command may rebuild the ribbon while one of its widgets is still
 * handling the click, which is why widgets are deleted later and held through guarded pointers.
 * m_elementWidgets links model elements to their current widgets.
 */
#include "Ribbon.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "CommandRegistry.h"
#include "platform/core/Exceptions.h"

// --- Elements ------------------------------------------------------------------------------

CRibbonBaseElement::CRibbonBaseElement(RibbonElementKind kind, int commandId, const QString& text)
    : m_kind(kind), m_nId(commandId), m_strText(text) {}

CRibbonBaseElement::~CRibbonBaseElement() = default;

// The reference points into m_items, so finish with it before adding the next item, which may move
// the stored ones.
RibbonMenuItem& CRibbonBaseElement::AddSubItem(const QString& text, int commandId) {
  m_items.push_back(RibbonMenuItem{text, commandId, {}, false});
  return m_items.back();
}

CRibbonButton::CRibbonButton(int commandId, const QString& text, int largeImage)
    : CRibbonBaseElement(RibbonElementKind::button, commandId, text) {
  SetLargeImageIndex(largeImage);
}

// At least one icon per row, because the row and drop-down layouts divide by this number.
CRibbonGalleryBtn::CRibbonGalleryBtn(int commandId, const QString& text, int iconsPerRow)
    : CRibbonBaseElement(RibbonElementKind::gallery, commandId, text), m_nIconsPerRow(std::max(1, iconsPerRow)) {}

// Cuts the strip into images from left to right and appends them to those of earlier groups, so
// item indexes run on across groups. A strip 100 pixels wide with 32-pixel items gives three
// items, at 0, 32 and 64; the last 4 pixels are left out. An empty item size still adds the group,
// with no items.
void CRibbonGalleryBtn::AddGroup(const QString& name, const QImage& strip, QSize itemSize) {
  RibbonGalleryGroup group{name, GetCount(), 0};
  if (itemSize.width() > 0 && itemSize.height() > 0) {
    // The first usable size becomes the cell size for the whole gallery; the layouts use it for
    // the items of later groups too.
    if (m_itemSize.isEmpty()) m_itemSize = itemSize;
    for (int x = 0; x + itemSize.width() <= strip.width(); x += itemSize.width()) {
      m_images.push_back(strip.copy(x, 0, itemSize.width(), itemSize.height()));
      ++group.count;
    }
  }
  m_groups.push_back(group);
}

// An index out of range throws here, unlike in SelectItem, which refuses it and keeps the old
// selection.
const QImage& CRibbonGalleryBtn::GetItemImage(int index) const {
  if (index < 0 || index >= GetCount()) {
    throw InvalidArgumentException("gallery item " + std::to_string(index) + " outside " + std::to_string(GetCount()) +
                                   " items");
  }
  return m_images[static_cast<std::size_t>(index)];
}

bool CRibbonGalleryBtn::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  m_nSelected = index;
  return true;
}

// Has to agree with the geometry in GalleryRow. With 32 by 32 items, 4 per row and 16-pixel
// buttons the width is 40 * 4 + 16 + 12 = 188 and the height 50. The 12 is a 4-pixel margin at the
// left, between items and buttons, and at the right.
QSize CRibbonGalleryBtn::GetRegularSize(int dropDownWidth) const {
  return QSize((m_itemSize.width() + 8) * m_nIconsPerRow + dropDownWidth + 12, m_itemSize.height() + 18);
}

namespace {

constexpr int kDropDownWidth = 16;

// The rectangle of an item's image in a row of the gallery's panel widget; slot 0 is the first
// item shown.
QRect RowImageRect(const CRibbonGalleryBtn& gallery, int slot) {
  // Each image sits in a cell with 4 pixels free on every side, so cells are 8 pixels wider than
  // images. For 32-pixel items slot 1 starts at 4 + 40 + 4 = 48.
  const QSize item = gallery.GetItemSize();
  return QRect(4 + slot * (item.width() + 8) + 4, 5 + 4, item.width(), item.height());
}

void DrawItem(QPainter& painter, const CRibbonGalleryBtn& gallery, int index, const QRect& imageRect,
              const QPalette& palette) {
  painter.drawImage(imageRect, gallery.GetItemImage(index));
  if (index == gallery.GetSelectedItem()) {
    QPen pen(palette.color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The adjusted rectangle puts the 2-pixel frame just outside the image, within the cell's
    // margin, so it covers no image pixels.
    painter.drawRect(imageRect.adjusted(-2, -2, 1, 1));
  }
}

// The items of a gallery's drop-down, group by group under their names.
class GalleryDropDown : public QWidget {
 public:
  GalleryDropDown(CRibbonManager* ribbon, CRibbonGalleryBtn* gallery, QWidget* popup)
      : QWidget(popup), m_ribbon(ribbon), m_gallery(gallery), m_popup(popup) {
    setObjectName("ribbonGalleryDropDown");
    // The size is fixed once, when the drop-down opens; items added to the gallery afterwards
    // would need a new drop-down.
    setFixedSize(Layout().size);
  }

  // Worked out afresh for painting and for clicks, from the same font height, so that both use the
  // same rectangles. Once the gallery is gone the layout is empty.
  RibbonGalleryDropDownLayout Layout() const {
    if (!m_gallery) return {};
    return LayOutGalleryDropDown(*m_gallery, fontMetrics().height() + 4);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!m_gallery) return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const RibbonGalleryDropDownLayout layout = Layout();
    const auto& groups = m_gallery->GetGroups();
    for (std::size_t g = 0; g < groups.size() && g < layout.headers.size(); ++g) {
      painter.fillRect(layout.headers[g], palette().button());
      painter.setPen(palette().color(QPalette::ButtonText));
      painter.drawText(layout.headers[g].adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, groups[g].name);
    }
    // The layout lists the rectangles in group order, the order in which AddGroup stored the
    // images, so position i is also the gallery's item index.
    for (std::size_t i = 0; i < layout.items.size(); ++i)
      DrawItem(painter, *m_gallery, static_cast<int>(i), layout.items[i], palette());
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!m_gallery || event->button() != Qt::LeftButton) return;
    const RibbonGalleryDropDownLayout layout = Layout();
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
      // Growing the image by its 4-pixel margin gives the full cell, so a click between two
      // neighbouring images still hits one of them.
      if (!layout.items[i].adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) continue;
      // The popup deletes itself when closed and takes this widget with it, so what is needed
      // afterwards is copied into local guarded pointers. Closing comes first so that the popup is
      // not in the way of whatever the command opens.
      QPointer<CRibbonManager> ribbon = m_ribbon;
      QPointer<CRibbonGalleryBtn> gallery = m_gallery;
      if (m_popup) m_popup->close();
      if (ribbon && gallery) ribbon->ChooseGalleryItem(gallery, static_cast<int>(i));
      return;
    }
  }

 private:
  QPointer<CRibbonManager> m_ribbon;
  QPointer<CRibbonGalleryBtn> m_gallery;
  QPointer<QWidget> m_popup;
};

// A gallery in its panel: one row of items, buttons that move the row up and down, and the
// button that drops all items down.
class GalleryRow : public QWidget {
 public:
  GalleryRow(CRibbonManager* ribbon, CRibbonGalleryBtn* gallery, QWidget* parent)
      : QWidget(parent), m_ribbon(ribbon), m_gallery(gallery) {
    setObjectName("ribbonGallery");
    // Must come before the buttons are placed, since their height is taken from height(). A row 50
    // pixels high gives buttons of (50 - 4) / 3 = 15 pixels.
    setFixedSize(gallery->GetRegularSize(kDropDownWidth));
    const int n = gallery->GetIconsPerRow();
    // The buttons start right of the last cell: with four 32-pixel items at 4 + 160 + 4 = 168,
    // which leaves 4 pixels of the 188 after a 16-pixel button.
    const int x = 4 + n * (gallery->GetItemSize().width() + 8) + 4;
    const int buttonHeight = std::max(1, (height() - 4) / 3);
    auto makeButton = [&](int row, Qt::ArrowType arrow) {
      auto* button = new QToolButton(this);
      button->setAutoRaise(true);
      button->setArrowType(arrow);
      button->setGeometry(x, 2 + row * buttonHeight, kDropDownWidth, buttonHeight);
      return button;
    };
    m_pUp = makeButton(0, Qt::UpArrow);
    m_pDown = makeButton(1, Qt::DownArrow);
    m_pDrop = makeButton(2, Qt::DownArrow);
    m_pDrop->setObjectName("ribbonGalleryDropDownButton");
    connect(m_pUp, &QToolButton::clicked, this, [this] { Scroll(-1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Scroll(1); });
    connect(m_pDrop, &QToolButton::clicked, this, [this] { OpenDropDown(); });
    FollowSelection();
  }

  // Brings the selected item into the row.
  void FollowSelection() {
    if (!m_gallery) return;
    const int selected = m_gallery->GetSelectedItem();
    const int n = m_gallery->GetIconsPerRow();
    // The row moves only when the selection is outside it, and then to the start of the
    // selection's own row: item 9 with 4 per row gives 9 / 4 * 4 = 8. A visible selection leaves
    // the row where the user scrolled it.
    if (selected >= 0 && (selected < m_first || selected >= m_first + n)) m_first = selected / n * n;
    // Covers a row start beyond the last item, as in an empty gallery.
    if (m_first >= m_gallery->GetCount()) m_first = 0;
    m_pUp->setEnabled(m_first > 0);
    m_pDown->setEnabled(m_first + n < m_gallery->GetCount());
  }

  // Opens all items in a popup below the row and returns it without waiting. The popup is a child
  // of this row and deletes itself on closing, so callers must not keep the pointer or delete it.
  QWidget* OpenDropDown() {
    if (!m_gallery) return nullptr;
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* scroll = new QScrollArea(popup);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* items = new GalleryDropDown(m_ribbon, m_gallery, popup);
    scroll->setWidget(items);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The vertical scroll bar gets width of its own so that it does not cover the last column.
    // Above 400 pixels of height the items scroll instead of making the popup taller.
    scroll->setFixedSize(items->width() + scrollBar, std::min(items->height(), 400) + 2);
    layout->addWidget(scroll);
    // A popup is a window of its own, so its position is given in screen coordinates.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    return popup;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_gallery) return;
    const int n = m_gallery->GetIconsPerRow();
    // The second condition ends the loop early in a last row that is not full.
    for (int slot = 0; slot < n && m_first + slot < m_gallery->GetCount(); ++slot)
      DrawItem(painter, *m_gallery, m_first + slot, RowImageRect(*m_gallery, slot), palette());
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!m_gallery || event->button() != Qt::LeftButton) return;
    const int n = m_gallery->GetIconsPerRow();
    for (int slot = 0; slot < n && m_first + slot < m_gallery->GetCount(); ++slot) {
      if (!RowImageRect(*m_gallery, slot).adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) continue;
      if (m_ribbon) m_ribbon->ChooseGalleryItem(m_gallery, m_first + slot);
      // Nothing of this row may be used after the choice: the command may have rebuilt the ribbon
      // and put another row in its place.
      return;
    }
  }

 private:
  // Moves by whole rows, which keeps m_first a multiple of the row length. A step that would start
  // before the first item or past the last is ignored: with 10 items, 4 per row, the starts are 0,
  // 4 and 8, and a further step to 12 does nothing.
  void Scroll(int rows) {
    if (!m_gallery) return;
    const int n = m_gallery->GetIconsPerRow();
    const int first = m_first + rows * n;
    if (first < 0 || first >= m_gallery->GetCount()) return;
    m_first = first;
    m_pUp->setEnabled(m_first > 0);
    m_pDown->setEnabled(m_first + n < m_gallery->GetCount());
    update();
  }

  // Guarded, because a removed element is destroyed at once while its old row waits for
  // deleteLater and may still get events; the row then finds null and does nothing.
  QPointer<CRibbonManager> m_ribbon;
  QPointer<CRibbonGalleryBtn> m_gallery;
  // Index of the item in slot 0.
  int m_first = 0;
  QToolButton* m_pUp = nullptr;
  QToolButton* m_pDown = nullptr;
  QToolButton* m_pDrop = nullptr;
};

}  // namespace

QRect RibbonGalleryRowItemRect(const CRibbonGalleryBtn& gallery, int slot) {
  return RowImageRect(gallery, slot);
}

// Places a header and then rows of cells for each group, with y as the running top edge. Painting
// and hit testing both rely on items having one entry per gallery item, in index order and without
// gaps for the headers.
RibbonGalleryDropDownLayout LayOutGalleryDropDown(const CRibbonGalleryBtn& gallery, int headerHeight) {
  RibbonGalleryDropDownLayout layout;
  const QSize item = gallery.GetItemSize();
  const int n = gallery.GetIconsPerRow();
  const int width = n * (item.width() + 8) + 8;
  int y = 0;
  for (const RibbonGalleryGroup& group : gallery.GetGroups()) {
    layout.headers.emplace_back(0, y, width, headerHeight);
    y += headerHeight + 4;
    for (int k = 0; k < group.count; ++k) {
      // With 32 by 32 items, 4 per row and headers of 20, the first group's cells start at y = 24.
      // Its sixth item (k = 5) is in column 1 of row 1, at x = 4 + 40 + 4 = 48 and y = 24 + 40 + 4
      // = 68.
      layout.items.emplace_back(4 + (k % n) * (item.width() + 8) + 4, y + (k / n) * (item.height() + 8) + 4,
                                item.width(), item.height());
    }
    // Rounds up to whole rows: 6 items at 4 per row give (6 + 3) / 4 = 2 rows. A group without
    // items gets no rows, just its header and the gaps.
    y += (group.count + n - 1) / n * (item.height() + 8) + 4;
  }
  layout.size = QSize(width, y);
  return layout;
}

// --- The model -----------------------------------------------------------------------------

CRibbonBaseElement* RibbonPanel::GetElement(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return elements[static_cast<std::size_t>(index)].get();
}

// The panel owns the element through a pointer of its own, so the returned reference stays good
// when more elements are added, until this one is removed.
CRibbonBaseElement& RibbonPanel::AddButton(const QString& text, int commandId) {
  elements.push_back(std::make_unique<CRibbonBaseElement>(RibbonElementKind::button, commandId, text));
  return *elements.back();
}

CRibbonBaseElement& RibbonPanel::AddSplitButton(const QString& text, int commandId, std::vector<RibbonMenuItem> items) {
  elements.push_back(std::make_unique<CRibbonBaseElement>(RibbonElementKind::splitButton, commandId, text));
  // AddSubItem takes only the text and the command, so nested items are moved in through the
  // reference it returns, before the next call.
  for (RibbonMenuItem& item : items)
    elements.back()->AddSubItem(item.text, item.commandId).items = std::move(item.items);
  return *elements.back();
}

CRibbonBaseElement& RibbonPanel::AddMenu(const QString& text, std::vector<RibbonMenuItem> items) {
  // A menu has command 0 because pressing it only opens the menu; the commands belong to its
  // items.
  elements.push_back(std::make_unique<CRibbonBaseElement>(RibbonElementKind::menu, 0, text));
  for (RibbonMenuItem& item : items)
    elements.back()->AddSubItem(item.text, item.commandId).items = std::move(item.items);
  return *elements.back();
}

CRibbonBaseElement& RibbonPanel::AddCheckBox(const QString& text, int commandId) {
  elements.push_back(std::make_unique<CRibbonBaseElement>(RibbonElementKind::checkBox, commandId, text));
  return *elements.back();
}

RibbonPanel* RibbonCategory::GetPanel(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &panels[static_cast<std::size_t>(index)];
}

const RibbonPanel* RibbonCategory::GetPanel(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &panels[static_cast<std::size_t>(index)];
}

// The reference points into the panels themselves, so do not rely on it once another panel is
// added.
RibbonPanel& RibbonCategory::AddPanel(const QString& panelName) {
  panels.push_back(RibbonPanel{panelName, {}});
  return panels.back();
}

RibbonCategory* RibbonModel::GetCategory(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &categories[static_cast<std::size_t>(index)];
}

const RibbonCategory* RibbonModel::GetCategory(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &categories[static_cast<std::size_t>(index)];
}

// Context 0 makes a main category, which can always have a tab; another number ties it to the
// context that ShowContext switches on. As with AddPanel, use the reference before adding the next
// category.
RibbonCategory& RibbonModel::AddCategory(const QString& name, int contextId, const QString& contextName) {
  categories.push_back(RibbonCategory{name, contextId, contextName, {}});
  return categories.back();
}

// --- The widget ----------------------------------------------------------------------------

CRibbonManager::CRibbonManager(CommandRegistry* commands, QWidget* parent) : QWidget(parent), m_pCommands(commands) {
  setObjectName("ribbon");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(2, 2, 2, 0);
  top->setSpacing(4);
  m_pApplicationButton = new QToolButton(this);
  m_pApplicationButton->setObjectName("ribbonApplicationButton");
  m_pApplicationButton->setPopupMode(QToolButton::InstantPopup);
  m_pApplicationButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QFont bold = m_pApplicationButton->font();
  bold.setBold(true);
  m_pApplicationButton->setFont(bold);
  top->addWidget(m_pApplicationButton);

  m_pTabBar = new QTabBar(this);
  m_pTabBar->setObjectName("ribbonTabs");
  m_pTabBar->setDrawBase(false);
  m_pTabBar->setExpanding(false);
  top->addWidget(m_pTabBar);
  top->addStretch(1);

  // These elements have a parent of their own, apart from the page, so they survive a change of
  // category. RecalcLayout recognises them by this parent.
  m_pTabElements = new QWidget(this);
  auto* tabElements = new QHBoxLayout(m_pTabElements);
  tabElements->setContentsMargins(0, 0, 0, 0);
  tabElements->setSpacing(2);
  top->addWidget(m_pTabElements);
  layout->addLayout(top);

  m_pScroll = new QScrollArea(this);
  m_pScroll->setObjectName("ribbonPage");
  m_pScroll->setFrameShape(QFrame::StyledPanel);
  m_pScroll->setWidgetResizable(true);
  m_pScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(m_pScroll);

  // Tab positions skip hidden categories, so the category's model index is read from the tab's
  // data. The position is -1 when no tab is current.
  connect(m_pTabBar, &QTabBar::currentChanged, this, [this](int tab) {
    if (tab >= 0) SetActiveCategory(m_pTabBar->tabData(tab).toInt());
  });
  // The height is not left to the layout; RecalcLayout sets it through the page area.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The keyboard stays with the drawing: a click on the ribbon does not take it (as a tool bar's
  // buttons do not), and it does not stay here after a command.
  for (QWidget* widget : {static_cast<QWidget*>(m_pApplicationButton), static_cast<QWidget*>(m_pTabBar),
                          static_cast<QWidget*>(m_pScroll)})
    widget->setFocusPolicy(Qt::NoFocus);
  // The ribbon also works without a registry; elements that would run a command are then shown
  // disabled.
  if (m_pCommands != nullptr) m_pCommands->AddCommandBar(this);
}

CRibbonManager::~CRibbonManager() = default;

// Replaces everything, the top row included, and starts without a context on the first main
// category. The active category is set before the rebuild because RecalcLayout builds the page for
// it. categoryChanged is not emitted, so callers that follow it must ask for the category
// themselves.
void CRibbonManager::LoadModel(RibbonModel model) {
  m_model = std::move(model);
  m_nActiveContext = 0;
  m_nActiveCategory = FirstShownMainCategory();
  m_nLastMainCategory = m_nActiveCategory;
  RebuildTopRow();
  RecalcLayout();
}

RibbonPanel* CRibbonManager::GetPanel(int category, int panel) {
  RibbonCategory* owner = m_model.GetCategory(category);
  return owner != nullptr ? owner->GetPanel(panel) : nullptr;
}

CRibbonBaseElement* CRibbonManager::GetElement(int category, int panel, int element) const {
  const RibbonCategory* owner = m_model.GetCategory(category);
  const RibbonPanel* holder = owner != nullptr ? owner->GetPanel(panel) : nullptr;
  return holder != nullptr ? holder->GetElement(element) : nullptr;
}

bool CRibbonManager::IsCategoryVisible(int index) const {
  const RibbonCategory* category = m_model.GetCategory(index);
  // Category 0 never gets a tab, which is why the loops over shown categories start at 1.
  if (index < 1 || category == nullptr) return false;
  return category->contextId == 0 || category->contextId == m_nActiveContext;
}

int CRibbonManager::FirstShownMainCategory() const {
  for (int i = 1; i < m_model.GetCount(); ++i)
    if (m_model.categories[static_cast<std::size_t>(i)].contextId == 0) return i;
  // With no main category the active one becomes -1; the tab bar then has no current tab and the
  // page is empty.
  return -1;
}

// False means the category does not exist or its context is not active, and nothing changes.
// Choosing the active one again succeeds without a rebuild or a signal.
bool CRibbonManager::SetActiveCategory(int index) {
  if (!IsCategoryVisible(index)) return false;
  if (index == m_nActiveCategory) return true;
  m_nActiveCategory = index;
  // Remembered so that ShowContext can return here when a context category disappears.
  if (m_model.categories[static_cast<std::size_t>(index)].contextId == 0) m_nLastMainCategory = index;
  // The page is rebuilt before the signal goes out, so listeners already find the new category's
  // widgets.
  RecalcLayout();
  emit categoryChanged(index);
  return true;
}

// Goes to the context's first category, or stays put if it has none and the present one is still
// visible. Say 1 and 2 are main categories, 3 belongs to context 7 and 2 is active: ShowContext(7)
// goes to 3, and ShowContext(0) then hides 3 and returns to 2, the last main category used.
void CRibbonManager::ShowContext(int contextId) {
  // Set first, because IsCategoryVisible below judges by the new context.
  m_nActiveContext = contextId;
  const int previous = m_nActiveCategory;
  int target = -1;
  if (contextId != 0) {
    for (int i = 1; i < m_model.GetCount() && target < 0; ++i)
      if (m_model.categories[static_cast<std::size_t>(i)].contextId == contextId) target = i;
  }
  if (target < 0) {
    target = previous;
    if (!IsCategoryVisible(target))
      target = IsCategoryVisible(m_nLastMainCategory) ? m_nLastMainCategory : FirstShownMainCategory();
  }
  m_nActiveCategory = target;
  if (target >= 0 && m_model.categories[static_cast<std::size_t>(target)].contextId == 0) m_nLastMainCategory = target;
  // Needed even when the category stays the same, since tabs may have appeared or gone.
  RecalcLayout();
  if (target != previous && target >= 0) emit categoryChanged(target);
}

QString CRibbonManager::GetElementText(int category, int panel, int element) const {
  const CRibbonBaseElement* found = GetElement(category, panel, element);
  return found != nullptr ? found->GetText() : QString();
}

// A gallery is looked for only as the panel's first element; -1 stands for no gallery there.
int CRibbonManager::GetGallerySelection(int category, int panel) const {
  const auto* gallery = dynamic_cast<const CRibbonGalleryBtn*>(GetElement(category, panel, 0));
  return gallery != nullptr ? gallery->GetSelectedItem() : -1;
}

// Shows a selection without running the gallery's command, for callers that bring the ribbon in
// line with a state set elsewhere. A negative index selects the first item; one past the end keeps
// the old selection.
void CRibbonManager::SelectGalleryItem(int category, int panel, int index) {
  auto* gallery = dynamic_cast<CRibbonGalleryBtn*>(GetElement(category, panel, 0));
  if (gallery == nullptr) return;
  gallery->SelectItem(std::max(index, 0));
  RepaintGalleries();
}

void CRibbonManager::AddButton(int category, int panel, int element, int commandId, const QString& text,
                               int largeImage) {
  // A missing category or panel is appended and named after the button, so it may end up at a
  // lower index than the one asked for.
  RibbonCategory* owner = m_model.GetCategory(category);
  if (owner == nullptr) owner = &m_model.AddCategory(text);
  RibbonPanel* holder = owner->GetPanel(panel);
  if (holder == nullptr) holder = &owner->AddPanel(text);
  // A position outside the panel means the end: with 3 elements, 0 to 3 are taken as given, while
  // -1 or 7 become 3.
  const int at = element >= 0 && element <= holder->GetCount() ? element : holder->GetCount();
  holder->elements.insert(holder->elements.begin() + at, std::make_unique<CRibbonButton>(commandId, text, largeImage));
  RecalcLayout();
}

// Takes ownership in any case: without such a panel the element is destroyed and null comes back.
// Otherwise the returned pointer is good for as long as the panel keeps the element.
CRibbonBaseElement* CRibbonManager::AddElement(int category, int panel, std::unique_ptr<CRibbonBaseElement> element) {
  RibbonPanel* holder = GetPanel(category, panel);
  if (holder == nullptr || !element) return nullptr;
  holder->elements.push_back(std::move(element));
  CRibbonBaseElement* added = holder->elements.back().get();
  RecalcLayout();
  return added;
}

void CRibbonManager::RemoveElement(int category, int panel, int element) {
  RibbonPanel* holder = GetPanel(category, panel);
  if (holder == nullptr || holder->GetElement(element) == nullptr) return;
  // The widgets go first, so that nothing shows an element that is gone.
  m_elementWidgets.erase(holder->GetElement(element));
  holder->elements.erase(holder->elements.begin() + element);
  RecalcLayout();
}

void CRibbonManager::SetElementDrawFlag(int category, int panel, int element, int flag) {
  auto* button = dynamic_cast<CRibbonButton*>(GetElement(category, panel, element));
  if (button == nullptr) return;
  button->m_nDrawFlag = flag;
  // IsDrawn is asked only while widgets are being made, so a repaint would not be enough.
  RecalcLayout();
}

void CRibbonManager::ChooseGalleryItem(CRibbonGalleryBtn* gallery, int index) {
  if (gallery == nullptr) return;
  // Only a gallery that is still on the ribbon.
  bool found = false;
  // The pointer is only compared here and not followed, so a gallery that has left the ribbon is
  // never touched.
  for (const RibbonCategory& category : m_model.categories)
    for (const RibbonPanel& panel : category.panels)
      for (const auto& element : panel.elements) found = found || element.get() == gallery;
  // The selection is stored before the command runs, so its handler can read the chosen item with
  // GetGallerySelection. Choosing the selected item again runs the command again.
  if (!found || !gallery->SelectItem(index)) return;
  RepaintGalleries();
  if (m_pCommands != nullptr && gallery->GetID() != 0) m_pCommands->ActionFor(gallery->GetID())->trigger();
}

// Works only while the gallery has a row on screen, that is, on the page now built; otherwise
// null.
QWidget* CRibbonManager::ShowGalleryDropDown(CRibbonGalleryBtn* gallery) {
  auto it = m_elementWidgets.find(gallery);
  if (it == m_elementWidgets.end() || !it->second) return nullptr;
  auto* row = dynamic_cast<GalleryRow*>(it->second.data());
  return row != nullptr ? row->OpenDropDown() : nullptr;
}

QWidget* CRibbonManager::GetElementWidget(int category, int panel, int element) const {
  const CRibbonBaseElement* found = nullptr;
  // Category -1 with panel 0 addresses the elements beside the tabs: (-1, 0, 2) is the third of
  // them. Other elements have a widget only while their category is the active one.
  if (category == -1 && panel == 0) {
    if (element >= 0 && element < static_cast<int>(m_model.tabElements.size()))
      found = m_model.tabElements[static_cast<std::size_t>(element)].get();
  } else if (category == m_nActiveCategory) {
    found = GetElement(category, panel, element);
  }
  if (found == nullptr) return nullptr;
  auto it = m_elementWidgets.find(found);
  return it != m_elementWidgets.end() ? it->second.data() : nullptr;
}

void CRibbonManager::RepaintGalleries() {
  for (auto& [element, widget] : m_elementWidgets) {
    // The cast gives null both for other kinds of widget and for one already deleted, so those
    // entries are skipped.
    if (auto* row = dynamic_cast<GalleryRow*>(widget.data())) {
      row->FollowSelection();
      row->update();
    }
  }
}

// --- Building the widgets ------------------------------------------------------------------

QAction* CRibbonManager::MakeProxyAction(QObject* parent, const QString& text, int commandId) {
  auto* proxy = new QAction(text, parent);
  // Without a command the entry stays visible but disabled.
  if (m_pCommands == nullptr || commandId == 0) {
    proxy->setEnabled(false);
    return proxy;
  }
  // The element keeps its own text; state and running come from the command.
  QAction* command = m_pCommands->ActionFor(commandId);
  // The command may rebuild the ribbon, and with it this action, before it returns.
  QPointer<QAction> guard = proxy;
  auto sync = [guard, command] {
    if (!guard) return;
    guard->setEnabled(command->isEnabled());
    guard->setCheckable(command->isCheckable());
    guard->setChecked(command->isChecked());
  };
  sync();
  // Tied to the proxy, so the connection ends with it while the command lives on.
  connect(command, &QAction::changed, proxy, sync);
  connect(proxy, &QAction::triggered, command, [command, sync] {
    command->trigger();
    // A click has already toggled a checkable proxy by itself. Copying the command's state back
    // puts the mark right when the command did not change it, and does nothing if the proxy is
    // gone by now.
    sync();
  });
  return proxy;
}

// Calls itself for nested items; an item that has any opens a submenu and its own command number
// is not used. One separator is put before the first bottom-row item, so those items should come
// last in the list.
QMenu* CRibbonManager::MakeMenu(QWidget* parent, const std::vector<RibbonMenuItem>& items) {
  auto* menu = new QMenu(parent);
  bool bottom = false;
  for (const RibbonMenuItem& item : items) {
    if (item.bottomRow && !bottom) {
      menu->addSeparator();
      bottom = true;
    }
    if (!item.items.empty()) {
      // addMenu does not take ownership, so the submenu is made as a child of the menu and goes
      // with it.
      QMenu* sub = MakeMenu(menu, item.items);
      sub->setTitle(item.text);
      menu->addMenu(sub);
    } else {
      menu->addAction(MakeProxyAction(menu, item.text, item.commandId));
    }
  }
  return menu;
}

// Every element widget is made through here, so that neither it nor a nested child, such as a
// gallery's scroll buttons, takes the keyboard from the drawing.
QWidget* CRibbonManager::MakeElementWidget(QWidget* parent, CRibbonBaseElement& element) {
  QWidget* widget = MakeElementWidgetItself(parent, element);
  widget->setFocusPolicy(Qt::NoFocus);
  for (QWidget* child : widget->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
  return widget;
}

QWidget* CRibbonManager::MakeElementWidgetItself(QWidget* parent, CRibbonBaseElement& element) {
  switch (element.Kind()) {
    case RibbonElementKind::gallery:
      // The cast is unchecked: an element of this kind must really be a CRibbonGalleryBtn.
      return new GalleryRow(this, static_cast<CRibbonGalleryBtn*>(&element), parent);
    case RibbonElementKind::checkBox: {
      auto* box = new QCheckBox(element.GetText(), parent);
      if (m_pCommands == nullptr || element.GetID() == 0) {
        box->setEnabled(false);
        return box;
      }
      QAction* command = m_pCommands->ActionFor(element.GetID());
      QPointer<QCheckBox> guard = box;
      // Brings the box in line with the command, now and at each later change. The guard matters
      // after a click, when the command may have replaced the page and the box with it.
      auto sync = [guard, command] {
        if (!guard) return;
        guard->setEnabled(command->isEnabled());
        guard->setChecked(command->isChecked());
      };
      sync();
      connect(command, &QAction::changed, box, sync);
      // The box shows the command's state, not its own toggling.
      connect(box, &QCheckBox::clicked, command, [command, sync] {
        // clicked is not emitted by setChecked, so sync cannot run the command a second time.
        command->trigger();
        sync();
      });
      return box;
    }
    case RibbonElementKind::button:
    case RibbonElementKind::splitButton:
    case RibbonElementKind::menu:
      break;
  }
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  if (element.Kind() == RibbonElementKind::menu) {
    // A menu button has no command and so no default action; its text is set directly.
    button->setText(element.GetText());
    button->setMenu(MakeMenu(button, element.GetSubItems()));
    button->setPopupMode(QToolButton::InstantPopup);
  } else {
    button->setDefaultAction(MakeProxyAction(button, element.GetText(), element.GetID()));
    if (element.Kind() == RibbonElementKind::splitButton) {
      button->setMenu(MakeMenu(button, element.GetSubItems()));
      // The main part runs the default action and the arrow beside it opens the menu.
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
  return button;
}

void CRibbonManager::RebuildTopRow() {
  m_pApplicationButton->setText(m_model.applicationButtonText);
  // setMenu does not delete the menu it replaces. The old one goes later, as one of its entries
  // may be running the command that loads this model.
  QMenu* old = m_pApplicationButton->menu();
  m_pApplicationButton->setMenu(MakeMenu(m_pApplicationButton, m_model.applicationMenu));
  if (old != nullptr) old->deleteLater();

  // Direct children are enough, as deeper widgets go with their parents; the layout is not a
  // widget and stays for the new elements. Hiding takes the old ones out of view before their
  // delayed deletion.
  for (QWidget* child : m_pTabElements->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    child->hide();
    child->deleteLater();
  }
  for (const auto& element : m_model.tabElements) {
    if (!element->IsDrawn()) continue;
    QWidget* widget = MakeElementWidget(m_pTabElements, *element);
    m_pTabElements->layout()->addWidget(widget);
    m_elementWidgets[element.get()] = widget;
  }
}

// Compares the categories that should have tabs with those that do, and refills the bar only if
// they differ. An ordinary change of category thus leaves the tabs standing, including the one
// whose click led here.
void CRibbonManager::RebuildTabs() {
  std::vector<int> wanted;
  for (int i = 1; i < m_model.GetCount(); ++i)
    if (IsCategoryVisible(i)) wanted.push_back(i);
  std::vector<int> shown;
  for (int t = 0; t < m_pTabBar->count(); ++t) shown.push_back(m_pTabBar->tabData(t).toInt());

  // Removing, adding and selecting tabs would otherwise emit currentChanged, which leads back
  // through SetActiveCategory into another rebuild.
  const QSignalBlocker blocker(m_pTabBar);
  bool sameNames = wanted == shown;
  // The lists are equal at this point, so tab t exists for every index compared; this finds
  // categories that were only renamed.
  for (std::size_t t = 0; sameNames && t < wanted.size(); ++t)
    sameNames = m_pTabBar->tabText(static_cast<int>(t)) == m_model.categories[static_cast<std::size_t>(wanted[t])].name;
  if (!sameNames) {
    while (m_pTabBar->count() > 0) m_pTabBar->removeTab(m_pTabBar->count() - 1);
    for (int index : wanted) {
      const RibbonCategory& category = m_model.categories[static_cast<std::size_t>(index)];
      const int tab = m_pTabBar->addTab(category.name);
      // The link from the tab back to its category, used by the click handler and by the
      // comparison above.
      m_pTabBar->setTabData(tab, index);
      if (category.contextId != 0) {
        // Context tabs stand out, and say which context they belong to.
        m_pTabBar->setTabTextColor(tab, QColor(176, 96, 0));
        m_pTabBar->setTabToolTip(tab, category.contextName);
      }
    }
  }
  // Turns the model index into a tab position: with tabs for 1, 2 and 5, category 5 is at position
  // 2.
  const auto active = std::find(wanted.begin(), wanted.end(), m_nActiveCategory);
  m_pTabBar->setCurrentIndex(active != wanted.end() ? static_cast<int>(active - wanted.begin()) : -1);
}

// Builds the active category's page and enters its widgets in m_elementWidgets. The page has no
// parent yet; the caller hands it to the scroll area, which then owns it.
QWidget* CRibbonManager::MakePage() {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  const RibbonCategory* category = m_nActiveCategory > 0 ? m_model.GetCategory(m_nActiveCategory) : nullptr;
  if (category != nullptr) {
    for (const RibbonPanel& panel : category->panels) {
      auto* frame = new QFrame(page);
      auto* body = new QVBoxLayout(frame);
      body->setContentsMargins(4, 2, 4, 0);
      body->setSpacing(0);
      auto* elements = new QHBoxLayout;
      elements->setSpacing(2);
      // Small elements stand in columns of three; a gallery takes a column of its own.
      std::vector<QVBoxLayout*> columns;
      int inColumn = 0;
      for (const auto& element : panel.elements) {
        if (!element->IsDrawn()) continue;
        QWidget* widget = MakeElementWidget(frame, *element);
        m_elementWidgets[element.get()] = widget;
        if (element->Kind() == RibbonElementKind::gallery) {
          elements->addWidget(widget, 0, Qt::AlignTop);
          // Marks the column as full, so the next small element starts a new one to the right of
          // the gallery. Two buttons, a gallery and a button give a column of two, the gallery and
          // a column of one.
          inColumn = 3;
          continue;
        }
        if (columns.empty() || inColumn >= 3) {
          columns.push_back(new QVBoxLayout);
          columns.back()->setSpacing(0);
          elements->addLayout(columns.back());
          inColumn = 0;
        }
        columns.back()->addWidget(widget);
        ++inColumn;
      }
      // The stretch keeps a column with fewer than three elements at the top.
      for (QVBoxLayout* column : columns) column->addStretch(1);
      body->addLayout(elements);
      body->addStretch(1);
      auto* label = new QLabel(panel.name, frame);
      label->setAlignment(Qt::AlignHCenter);
      label->setForegroundRole(QPalette::PlaceholderText);
      body->addWidget(label);
      row->addWidget(frame);
      auto* line = new QFrame(page);
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      row->addWidget(line);
    }
  }
  row->addStretch(1);
  return page;
}

// Brings tabs and page in line with the model; to be called after any change to what is shown. The
// old page is taken out and its entries dropped before the new one is built, because MakePage
// enters its widgets in the same map.
void CRibbonManager::RecalcLayout() {
  RebuildTabs();
  // The old page may be the one whose button is running the command that asked for this.
  if (QWidget* old = m_pScroll->takeWidget()) {
    // takeWidget hands the page back to the caller, so it has to be deleted here.
    old->hide();
    old->deleteLater();
  }
  for (auto it = m_elementWidgets.begin(); it != m_elementWidgets.end();) {
    // Old page widgets may still be alive at this point, so they are told apart by their parent:
    // only those beside the tabs stay.
    if (!it->second || it->second->parentWidget() != m_pTabElements)
      it = m_elementWidgets.erase(it);
    else
      ++it;
  }
  QWidget* page = MakePage();
  m_pScroll->setWidget(page);
  // The height grows but never shrinks, so the drawing below does not jump between categories:
  // after a page of 110, one of 95 still gets 110. 90 is the least.
  m_nPageHeight = std::max({m_nPageHeight, page->sizeHint().height(), 90});
  // Leaves room for the horizontal scroll bar, so that it does not cover the panel names when the
  // window is narrow.
  m_pScroll->setFixedHeight(m_nPageHeight + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
}
