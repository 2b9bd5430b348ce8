/*
 * Keeps one plain pointer per service, null until its setter installs one; each setter returns the
 * pointer it displaced, so a caller such as a test can put it back.
 */
#include "model/Services.h"

namespace {
InstrumentService* g_instrument = nullptr;
AttributeService* g_attributes = nullptr;
PhotoService* g_photos = nullptr;

// Deletes neither object, so the installed one must outlive its use.
template <class T>
T* Exchange(T*& slot, T* value) {
  T* previous = slot;
  slot = value;
  return previous;
}
}  // namespace

InstrumentService* GetInstrumentService() {
  return g_instrument;
}
InstrumentService* SetInstrumentService(InstrumentService* service) {
  return Exchange(g_instrument, service);
}
AttributeService* GetAttributeService() {
  return g_attributes;
}
AttributeService* SetAttributeService(AttributeService* service) {
  return Exchange(g_attributes, service);
}
PhotoService* GetPhotoService() {
  return g_photos;
}
PhotoService* SetPhotoService(PhotoService* service) {
  return Exchange(g_photos, service);
}
