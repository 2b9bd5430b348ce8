/*
 * Installs the fake as view host for its lifetime, and drops its region pointers into a room
 * before the document deletes that room.
 */
#include "FakeViewHost.h"

FakeViewHost::FakeViewHost(CKOVDoc* doc) : doc(doc), m_previous(SetViewHost(this)) {}

FakeViewHost::~FakeViewHost() {
  SetViewHost(m_previous);
}

void FakeViewHost::DeleteRoom(CRoom& room, bool recursive) {
  // The name is noted while the room still exists.
  deletedRooms.push_back(room.m_strName);
  if (currentRegion != nullptr && currentRegion->m_pOwner == &room) currentRegion = nullptr;
  if (secondRegion != nullptr && secondRegion->m_pOwner == &room) secondRegion = nullptr;
  if (doc != nullptr) doc->DeleteRoom(room, recursive);
}
