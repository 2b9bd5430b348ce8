#pragma once
// What every tool pane's form has, without a window: its fields by their dialog ids (a field not
// yet touched is enabled and empty), the field that has the focus, and the view it asks for the
// drawing, the current region and a repaint. A form is tested without a window; the pane's window
// (its subsystem's dialogs folder) only moves text between its widgets and the form.

#include <map>
#include <memory>
#include <string>

#include "model/DrawingChange.h"
#include "platform/core/Prompt.h"

class ViewHost;

class PaneForm {
 public:
  explicit PaneForm(ViewHost* host) : m_pHost(host) {}
  virtual ~PaneForm() = default;
  PaneForm(const PaneForm&) = delete;
  PaneForm& operator=(const PaneForm&) = delete;

  virtual void EnableControl(int id, bool enable) { m_enabled[id] = enable; }
  bool IsControlEnabled(int id) const;
  virtual void SetControlText(int id, const std::string& text) { m_texts[id] = text; }
  std::string ControlText(int id) const;
  // The control gets the focus (its text selected when asked); it is the focused field from now.
  virtual void FocusControl(int id, bool selectText = false);
  // The pane gets the focus (its focused field, when it has one).
  virtual void FocusPane() { ++focusCount; }
  int focusedField = 0;
  int focusCount = 0;  // how often the pane or one of its controls took the focus
  // Members to controls (true) or controls to members (false); the stand-ins keep no controls.
  virtual void UpdateData(bool /*toControls*/) {}

  // The drawing changed under the pane: it drops what it held of the objects that go.
  virtual void OnDrawingChange(const DrawingChange& /*change*/) {}

 protected:
  ViewHost* Host() const { return m_pHost; }
  // The host's document and current region (null without a host).
  CKOVDoc* Document() const;
  CRegion* CurrentRegion() const;
  void Repaint() const;

 private:
  ViewHost* m_pHost;
  std::map<int, bool> m_enabled;
  std::map<int, std::string> m_texts;
};

// A length as the panes show it: "%.3f".
std::string FormatPaneLength(double value);

// Moves the item to the end of its list: the copy at the end that the panes edit.
template <class Array, class Item>
void MoveToEnd(Array& list, Item* item) {
  if (std::unique_ptr<Item> held = list.Detach(item)) list.Add(std::move(held));
}

// The item a pane previews (a symbol, stairs) stands at the end of a region's list on the picked
// wall. When the pick moves to another region, the preview left at the end of the previous
// region's list goes (an item placed before stays) and the fresh one takes its place; in the same
// region the preview takes the wall.
template <class Item, class List>
void PlacePreviewItem(List CRegion::*list, Item*& preview, int& previewFlag, CRegion* previous, CRegion& region,
                      std::unique_ptr<Item> fresh, int referenceVertex, int wall) {
  if (previous != &region) {
    if (previous != nullptr && previewFlag == 1 && !(previous->*list).IsEmpty() &&
        (previous->*list).GetLast() == preview)
      (previous->*list).DeleteAt((previous->*list).GetSize() - 1);
    fresh->m_nReferenceVertex = referenceVertex;
    fresh->m_nWall = wall;
    preview = (region.*list).Add(std::move(fresh));
    previewFlag = 1;
  } else if (preview != nullptr && (region.*list).Contains(preview)) {
    preview->m_nReferenceVertex = referenceVertex;
    preview->m_nWall = wall;
  }
}

// Takes back the last item the pane placed in the region's list; false, after saying so, when
// there is none.
template <class List>
bool UndoLastPlaced(CRegion* region, List CRegion::*list, int& placedCount) {
  if (placedCount <= 0 || region == nullptr || (region->*list).IsEmpty()) {
    ShowMessage("No symbol to undo");
    return false;
  }
  (region->*list).DeleteAt((region->*list).GetSize() - 1);
  --placedCount;
  return true;
}
