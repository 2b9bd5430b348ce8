#pragma once
// The ribbon: a row of tabs (categories) over panels of tool buttons, split buttons, check
// boxes, menus and image galleries, with the application ("File") menu button in front of the
// tabs. The layout is plain data (RibbonModel) held by the widget (CRibbonManager), which shows
// the active category and runs every element's command through the command registry, from
// which it also takes what is enabled and checked.
//
// Every element is addressed by category, panel within the category and element within the
// panel. Category 0 is the application button; the tabs count from 1. Categories that belong
// to a context (context id other than 0) are shown only while their context is shown.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

class CommandRegistry;
class QAction;
class QMenu;
class QScrollArea;
class QTabBar;
class QToolButton;

enum class RibbonElementKind { button, splitButton, checkBox, menu, gallery };

// An entry of a drop-down list (of a split button, a menu or the application menu). An entry
// with items of its own opens them as a sub-menu.
struct RibbonMenuItem {
  QString text;
  int commandId = 0;
  std::vector<RibbonMenuItem> items;
  bool bottomRow = false;  // the application menu's bottom row
};

// An element of a panel. Elements are QObjects only so that the widgets showing them can tell
// when one has been removed.
class CRibbonBaseElement : public QObject {
 public:
  CRibbonBaseElement(RibbonElementKind kind, int commandId, const QString& text);
  ~CRibbonBaseElement() override;

  RibbonElementKind Kind() const { return m_kind; }
  int GetID() const { return m_nId; }
  const QString& GetText() const { return m_strText; }
  void SetText(const QString& text) { m_strText = text; }
  int GetLargeImageIndex() const { return m_nLargeImage; }
  void SetLargeImageIndex(int index) { m_nLargeImage = index; }

  // The drop-down entries of a split button or a menu.
  const std::vector<RibbonMenuItem>& GetSubItems() const { return m_items; }
  RibbonMenuItem& AddSubItem(const QString& text, int commandId);

  // Whether the element is shown at all.
  virtual bool IsDrawn() const { return true; }

 private:
  RibbonElementKind m_kind;
  int m_nId;
  QString m_strText;
  int m_nLargeImage = -1;
  std::vector<RibbonMenuItem> m_items;
};

// A button added at run time; it is shown only while its draw flag is non-zero (0 after
// construction).
class CRibbonButton : public CRibbonBaseElement {
 public:
  CRibbonButton(int commandId, const QString& text, int largeImage = -1);
  bool IsDrawn() const override { return m_nDrawFlag != 0; }

  int m_nDrawFlag = 0;
};

// A named run of gallery items.
struct RibbonGalleryGroup {
  QString name;
  int firstItem = 0;
  int count = 0;
};

// An image gallery: items in groups, a row of them in the panel and all of them, group by
// group, in its drop-down. Items are numbered across the groups. It is shown only while its
// draw flag is 1 (1 after construction).
class CRibbonGalleryBtn : public CRibbonBaseElement {
 public:
  CRibbonGalleryBtn(int commandId, const QString& text, int iconsPerRow);

  int GetIconsPerRow() const { return m_nIconsPerRow; }
  // Adds a group whose item images are cut, left to right, from the strip; a trailing part
  // narrower than an item is dropped. The first group sets the gallery's item size.
  void AddGroup(const QString& name, const QImage& strip, QSize itemSize);
  const std::vector<RibbonGalleryGroup>& GetGroups() const { return m_groups; }
  int GetCount() const { return static_cast<int>(m_images.size()); }
  QSize GetItemSize() const { return m_itemSize; }
  // Raises InvalidArgumentException outside the items.
  const QImage& GetItemImage(int index) const;

  // -1 when no item is selected.
  int GetSelectedItem() const { return m_nSelected; }
  // Selects an item; an index outside the items changes nothing and gives false.
  bool SelectItem(int index);

  // The size in the panel: a row of items with their margins, the drop-down button's width and
  // the frame.
  QSize GetRegularSize(int dropDownWidth) const;

  bool IsDrawn() const override { return m_nDrawFlag == 1; }

  int m_nDrawFlag = 1;

 private:
  int m_nIconsPerRow;
  QSize m_itemSize;
  std::vector<QImage> m_images;
  std::vector<RibbonGalleryGroup> m_groups;
  int m_nSelected = -1;
};

// Where a gallery's drop-down shows its group headers and items.
struct RibbonGalleryDropDownLayout {
  QSize size;
  std::vector<QRect> headers;  // one per group
  std::vector<QRect> items;    // one per item: the image's rectangle
};
RibbonGalleryDropDownLayout LayOutGalleryDropDown(const CRibbonGalleryBtn& gallery, int headerHeight);
// The rectangle of an item's image in the gallery's row in its panel; slot 0 is the first item
// the row shows.
QRect RibbonGalleryRowItemRect(const CRibbonGalleryBtn& gallery, int slot);

struct RibbonPanel {
  QString name;
  std::vector<std::unique_ptr<CRibbonBaseElement>> elements;

  // Null when there is no such element.
  CRibbonBaseElement* GetElement(int index) const;
  int GetCount() const { return static_cast<int>(elements.size()); }

  // Builders of a layout; they return the new element.
  CRibbonBaseElement& AddButton(const QString& text, int commandId);
  CRibbonBaseElement& AddSplitButton(const QString& text, int commandId, std::vector<RibbonMenuItem> items);
  CRibbonBaseElement& AddMenu(const QString& text, std::vector<RibbonMenuItem> items);
  CRibbonBaseElement& AddCheckBox(const QString& text, int commandId);
};

struct RibbonCategory {
  QString name;
  int contextId = 0;    // 0: a main category
  QString contextName;  // the context's caption
  std::vector<RibbonPanel> panels;

  RibbonPanel* GetPanel(int index);
  const RibbonPanel* GetPanel(int index) const;
  int GetCount() const { return static_cast<int>(panels.size()); }
  RibbonPanel& AddPanel(const QString& panelName);
};

struct RibbonModel {
  QString applicationButtonText = "File";
  std::vector<RibbonMenuItem> applicationMenu;
  // Category 0 is the application button's; the tabs follow.
  std::vector<RibbonCategory> categories;
  // Elements at the right end of the tab row.
  std::vector<std::unique_ptr<CRibbonBaseElement>> tabElements;

  RibbonCategory* GetCategory(int index);
  const RibbonCategory* GetCategory(int index) const;
  int GetCount() const { return static_cast<int>(categories.size()); }
  RibbonCategory& AddCategory(const QString& name, int contextId = 0, const QString& contextName = {});
};

class CRibbonManager : public QWidget {
  Q_OBJECT

 public:
  // The commands may be null; the elements then run nothing and are shown disabled.
  explicit CRibbonManager(CommandRegistry* commands, QWidget* parent = nullptr);
  ~CRibbonManager() override;

  // Takes a layout and shows its first main category.
  void LoadModel(RibbonModel model);
  const RibbonModel& Model() const { return m_model; }
  // For changes made straight to the model; RecalcLayout shows them.
  RibbonModel& Model() { return m_model; }

  // Null when there is no such category, panel or element.
  RibbonCategory* GetCategory(int index) { return m_model.GetCategory(index); }
  RibbonPanel* GetPanel(int category, int panel);
  CRibbonBaseElement* GetElement(int category, int panel, int element) const;

  // The index of the active category, -1 when there is none.
  int GetActiveCategoryIndex() const { return m_nActiveCategory; }
  // Activates a shown tab; false (nothing changes) for the application category and for a
  // category that is missing or hidden. Reports the change through categoryChanged.
  bool SetActiveCategory(int index);
  // Shows exactly the categories of the context (0: none) and activates the first of them.
  // When the active category is hidden by this, the main category that was active last takes
  // its place.
  void ShowContext(int contextId);
  int GetActiveContext() const { return m_nActiveContext; }
  // Whether the category has a tab now.
  bool IsCategoryVisible(int index) const;

  // The element's text; empty when any index doesn't exist.
  QString GetElementText(int category, int panel, int element) const;
  // The selected item of the gallery that is the panel's element 0; -1 when there is no such
  // gallery or no selection.
  int GetGallerySelection(int category, int panel) const;
  // Selects that item of the gallery that is the panel's element 0 (an index below 0 selects
  // item 0; one past the items changes nothing). Runs no command.
  void SelectGalleryItem(int category, int panel, int index);
  // Inserts a CRibbonButton (hidden until its draw flag is set) at the element index, or at the
  // end of the panel when the index is outside it. A missing category is added, named after
  // the button, and so is a missing panel.
  void AddButton(int category, int panel, int element, int commandId, const QString& text, int largeImage = -1);
  // Appends an element to an existing panel; null (the element dropped) when there is no panel.
  CRibbonBaseElement* AddElement(int category, int panel, std::unique_ptr<CRibbonBaseElement> element);
  void RemoveElement(int category, int panel, int element);
  void RemoveFirstElement(int category, int panel) { RemoveElement(category, panel, 0); }
  // Sets the draw flag of a CRibbonButton; any other element is left alone.
  void SetElementDrawFlag(int category, int panel, int element, int flag);

  // Builds the widgets again from the model.
  void RecalcLayout();

  // A user's choice of a gallery item: selects it and runs the gallery's command.
  void ChooseGalleryItem(CRibbonGalleryBtn* gallery, int index);
  // Opens the gallery's drop-down below its row; null when the gallery is not shown.
  QWidget* ShowGalleryDropDown(CRibbonGalleryBtn* gallery);

  // The widgets, for the frame and for tests.
  QToolButton* GetApplicationButton() const { return m_pApplicationButton; }
  QTabBar* GetTabBar() const { return m_pTabBar; }
  // The widget of an element of the active category, or of a tab-row element (category -1,
  // panel 0); null when it is not shown.
  QWidget* GetElementWidget(int category, int panel, int element) const;

 signals:
  void categoryChanged(int index);

 private:
  QAction* MakeProxyAction(QObject* parent, const QString& text, int commandId);
  QMenu* MakeMenu(QWidget* parent, const std::vector<RibbonMenuItem>& items);
  // The widget of an element, which never takes the keyboard.
  QWidget* MakeElementWidget(QWidget* parent, CRibbonBaseElement& element);
  QWidget* MakeElementWidgetItself(QWidget* parent, CRibbonBaseElement& element);
  QWidget* MakePage();
  void RebuildTabs();
  void RebuildTopRow();
  void RepaintGalleries();
  int FirstShownMainCategory() const;

  CommandRegistry* m_pCommands;
  RibbonModel m_model;
  int m_nActiveCategory = -1;
  int m_nActiveContext = 0;
  int m_nLastMainCategory = -1;
  int m_nPageHeight = 0;

  QToolButton* m_pApplicationButton = nullptr;
  QTabBar* m_pTabBar = nullptr;
  QWidget* m_pTabElements = nullptr;
  QScrollArea* m_pScroll = nullptr;
  std::map<const CRibbonBaseElement*, QPointer<QWidget>> m_elementWidgets;
};
