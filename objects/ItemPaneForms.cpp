/*
 * Carries out the item panes' edits on the current region's lists and on the items the forms point
 * at, with no window needed. OnDrawingChange clears pointers that a change to the drawing would
 * leave dangling, and a null pointer then makes the edit methods return early. Order in a region's
 * list matters: the item being worked on goes to the end, which is where removing a preview beam
 * looks.
 */
#include "objects/ItemPaneForms.h"

#include <cmath>
#include <cstdio>

#include "model/Beam.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Stair.h"
#include "model/TextMessage.h"

// --- Stairs ------------------------------------------------------------------------------------

void StairsForm::AddStair() {
  // The stairs already stand in the region's list while they are set up. Finishing moves them to
  // the end, shows their tread count and lets go of the pointer, so a second call does nothing.
  CRegion* region = CurrentRegion();
  if (stairs == nullptr || region == nullptr) return;
  MoveToEnd(region->m_stairs, stairs);
  char text[32];
  std::snprintf(text, sizeof text, "%d", stairs->m_nTreads);
  SetControlText(1017, text);
  stairs = nullptr;
}

void StairsForm::FocusField() {
  FocusControl(focusedField != 0 ? focusedField : 1099);
}

void StairsForm::UndoLastStair() {
  if (UndoLastPlaced(CurrentRegion(), &CRegion::m_stairs, placedCount)) Repaint();
}

void StairsForm::PlacePreviewOnWall(CRegion* previous, CRegion& region, int referenceVertex, int wall) {
  // A spare CStair is made on every call, even when the pick stays in the same region and the
  // preview only moves.
  PlacePreviewItem(&CRegion::m_stairs, stairs, previewFlag, previous, region, std::make_unique<CStair>(),
                   referenceVertex, wall);
  FocusField();
}

void StairsForm::OnDrawingChange(const DrawingChange& change) {
  if (change.DropsItem(Document(), &CRegion::m_stairs, stairs)) stairs = nullptr;
}

// --- Beams -------------------------------------------------------------------------------------

BeamForm::~BeamForm() = default;

void BeamForm::UpdateBeam(int flag) {
  // After a pick the beam taken out of its region comes back as the pane's preview, so that
  // closing the pane never loses it.
  CRegion* region = CurrentRegion();
  // The Contains test keeps a beam already in the list from being added twice, which would make it
  // owned twice. After the Add the region owns the beam, and the form's pointer merely refers to
  // it.
  if (flag == 1 && beam != nullptr && region != nullptr && !region->m_beams.Contains(beam)) {
    region->m_beams.Add(std::unique_ptr<CBeam>(beam));
    // Counting it as a preview allows RemovePreviewBeam to delete it later.
    ++previewCount;
  }
}

void BeamForm::EnableControls(int flag) {
  EnableControl(4, flag != 0);
  EnableControl(1277, flag != 0);
}

void BeamForm::RemovePreviewBeam() {
  CRegion* region = CurrentRegion();
  // The count limits how many beams may go: at 1, the first call deletes the last beam and a
  // second call does nothing.
  if (previewCount <= 0 || region == nullptr || region->m_beams.IsEmpty()) return;
  CBeam* last = region->m_beams.GetLast();
  // The form must not keep pointing at the beam that is about to be deleted.
  if (last == beam) beam = nullptr;
  region->m_beams.DeleteAt(region->m_beams.GetSize() - 1);
  --previewCount;
}

void BeamForm::OnDrawingChange(const DrawingChange& change) {
  if (change.Drops(first.region)) first.region = nullptr;
  if (change.Drops(second.region)) second.region = nullptr;
  // The kind is tested before FirstRegion is called, so the room is not dereferenced once the
  // whole drawing has been replaced.
  if (linkedRoom != nullptr &&
      (change.kind == DrawingChange::Kind::replaced || change.Drops(linkedRoom->FirstRegion())))
    linkedRoom = nullptr;
}

// --- Height markers ----------------------------------------------------------------------------

namespace {
// This and RoomHeightOfKind use the same test, 0 for the ceiling and anything else for the false
// ceiling, so a marker list and a room height always belong to the same kind.
CPrecisionPointArray* MarkersOfKind(CRegion& region, int heightKind) {
  return heightKind == 0 ? &region.m_ceilingMarkers : &region.m_falseCeilingMarkers;
}
double& RoomHeightOfKind(CRoom& room, int heightKind) {
  return heightKind == 0 ? room.m_dCeilingHeight : room.m_dFalseCeilingHeight;
}
// Rounds to three decimals: 2.71849 becomes 2.718.
double Round3(double v) {
  return std::round(v * 1000.0) / 1000.0;
}
}  // namespace

void MarkerForm::OnSelchangeHeightType() {
  ++heightTypeChanges;
  if (kind != 4 || region == nullptr) return;
  CPrecisionPointArray& markers = *MarkersOfKind(*region, heightKind);
  if (markers.IsEmpty()) {
    // Three times -1 tells the pane that the region has no marker of this kind.
    x = y = height = -1.0;
  } else {
    const CPrecisionPoint& first = *markers.GetAt(0);
    x = Round3(first.x);
    y = Round3(first.y);
    height = Round3(first.z);
  }
  EnableControl(1350, true);
}

void MarkerForm::OnOK() {
  // Without a region, its room or a host nothing changes, and the drawing is not marked modified.
  if (region == nullptr || region->m_pOwner == nullptr || Host() == nullptr) return;
  CRoom& room = *region->m_pOwner;
  CPrecisionPointArray& markers = *MarkersOfKind(*region, heightKind);
  if (kind == 3) {
    // The base version of this call does nothing, so without an override only the room's height
    // changes.
    ApplyMarkerToView(heightKind);
    RoomHeightOfKind(room, heightKind) = height;
  } else if (kind == 4) {
    // Deleting takes the marker whose values OnSelchangeHeightType showed, index 0, and unsets the
    // room's height even when there was no marker to remove.
    if (resultMode == 2) {
      if (!markers.IsEmpty()) markers.DeleteAt(0);
      RoomHeightOfKind(room, heightKind) = kUnsetHeight;
    } else {
      RoomHeightOfKind(room, heightKind) = height;
      if (!markers.IsEmpty()) markers.GetLast()->z = height;
    }
  }
  // The labels are placed after the heights are set, so that placing them can use the new values.
  room.PlaceLabels(0);
  if (CKOVDoc* doc = Document()) doc->SetModifiedFlag();
  Repaint();
}

void MarkerForm::OnDrawingChange(const DrawingChange& change) {
  if (change.Drops(region)) region = nullptr;
}

// --- Texts -------------------------------------------------------------------------------------

void ModifyTextForm::LoadText() {
  ++loads;
  if (editedText == nullptr) return;
  text = editedText->m_strText;
  height = editedText->m_dHeight;
}

void ModifyTextForm::ApplyToText() {
  if (editedText == nullptr) return;
  // The text's next Draw notices a changed string by itself, because it compares it with the one
  // last measured.
  editedText->m_strText = text;
  editedText->m_dHeight = height;
}

void ModifyTextForm::OnDrawingChange(const DrawingChange& change) {
  if (change.DropsItem(Document(), &CRegion::m_texts, editedText)) editedText = nullptr;
}

// --- Photos ------------------------------------------------------------------------------------

void PhotoForm::SetCurrentPhoto() {
  CRegion* region = CurrentRegion();
  if (camera == nullptr || region == nullptr) return;
  MoveToEnd(region->m_cameras, static_cast<CPlacedSymbol*>(camera));
  // The id of the room's first region names the photo, so cameras in different regions of one room
  // share a prefix; a region without a room uses its own id. Id 12 and camera name Cam1 give
  // \12_Cam1.jpg.
  const int roomId = region->m_pOwner != nullptr && region->m_pOwner->FirstRegion() != nullptr
                         ? region->m_pOwner->FirstRegion()->m_nId
                         : region->m_nId;
  photoPath = "\\" + std::to_string(roomId) + "_" + camera->m_strName + ".jpg";
}

void PhotoForm::ShowPhoto(const std::string& path, int) {
  shownPhoto = path;
}

void PhotoForm::OnDrawingChange(const DrawingChange& change) {
  if (change.DropsItem(Document(), &CRegion::m_cameras, static_cast<const CPlacedSymbol*>(camera))) camera = nullptr;
}

// --- Tiles -------------------------------------------------------------------------------------

void TileSettingForm::LoadFromGrid(CRegion&) {
  // The form itself counts the calls and leaves the grid alone, as ApplyToGrid does; both are
  // virtual, so a derived pane can do more.
  ++loads;
}

void TileSettingForm::ApplyToGrid(CRegion&) {
  ++applies;
}
