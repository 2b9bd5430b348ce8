/*
 * Keeps the class registry as a list searched by name from the front; the registry is built on
 * first use, so even static initialisers may register safely.
 */
#include "Persistent.h"

#include <stdexcept>
#include <string>

void Persistent::Serialize(Archive&) {}

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::Register(const ClassInfo& info) {
  if (Find(info.name) != nullptr) throw std::logic_error("class registered twice: " + std::string(info.name));
  m_classes.push_back(&info);
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
  for (const ClassInfo* info : m_classes)
    if (info->name == name) return info;
  return nullptr;
}
