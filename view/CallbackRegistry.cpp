#include "view/CallbackRegistry.h"

#include <algorithm>

namespace {

// One counter for every registry: a key names one registration in the whole process.
int g_nextKey = 0;

}  // namespace

int CCallbackRegistry::PeekNextKey() {
  return g_nextKey;
}

CCallbackRegistry::~CCallbackRegistry() {
  // The destroyed() handlers refer to this registry; contexts may outlive it.
  DisconnectAll(m_symbolRemoved);
  DisconnectAll(m_pointPlaced);
  DisconnectAll(m_visibility);
  DisconnectAll(m_symbolAdded);
}

template <typename Callback>
void CCallbackRegistry::DisconnectAll(List<Callback>& list) {
  for (Entry<Callback>& entry : list) QObject::disconnect(entry.destroyedConnection);
  list.clear();
}

template <typename Callback>
int CCallbackRegistry::Register(List<Callback>& list, QObject* context, Callback callback) {
  Entry<Callback> entry;
  entry.key = g_nextKey++;
  entry.hasContext = context != nullptr;
  entry.context = context;
  entry.callback = std::move(callback);
  if (context != nullptr) {
    const int key = entry.key;
    entry.destroyedConnection =
        QObject::connect(context, &QObject::destroyed, [&list, key]() { Unregister(list, key); });
  }
  list.push_back(std::move(entry));
  return list.back().key;
}

template <typename Callback>
void CCallbackRegistry::Unregister(List<Callback>& list, int key) {
  const auto it = std::find_if(list.begin(), list.end(), [key](const Entry<Callback>& e) { return e.key == key; });
  if (it == list.end()) return;
  QObject::disconnect(it->destroyedConnection);
  list.erase(it);
}

template <typename Callback, typename... Args>
void CCallbackRegistry::Fire(List<Callback>& list, const Args&... args) {
  const auto gone = [](const Entry<Callback>& e) { return e.hasContext && e.context.isNull(); };
  std::erase_if(list, [&gone](Entry<Callback>& e) {
    if (!gone(e)) return false;
    QObject::disconnect(e.destroyedConnection);
    return true;
  });
  // The keys as they stand now: a callback that unregisters an entry (or destroys a listener)
  // must neither make us call a removed entry nor skip a later one; entries added meanwhile wait
  // for the next event.
  std::vector<int> keys;
  keys.reserve(list.size());
  for (const Entry<Callback>& e : list) keys.push_back(e.key);
  for (const int key : keys) {
    const auto it = std::find_if(list.begin(), list.end(), [key](const Entry<Callback>& e) { return e.key == key; });
    if (it == list.end() || gone(*it) || !it->callback) continue;
    // A copy: the entry may be removed while its callback runs.
    const Callback callback = it->callback;
    callback(args...);
  }
}

int CCallbackRegistry::RegisterSymbolRemoved(QObject* context, SymbolRemovedCallback callback) {
  return Register(m_symbolRemoved, context, std::move(callback));
}

int CCallbackRegistry::RegisterPointPlaced(QObject* context, PointPlacedCallback callback) {
  return Register(m_pointPlaced, context, std::move(callback));
}

int CCallbackRegistry::RegisterVisibility(QObject* context, VisibilityCallback callback) {
  return Register(m_visibility, context, std::move(callback));
}

int CCallbackRegistry::RegisterSymbolAdded(QObject* context, SymbolAddedCallback callback) {
  return Register(m_symbolAdded, context, std::move(callback));
}

void CCallbackRegistry::UnregisterSymbolRemoved(int key) {
  Unregister(m_symbolRemoved, key);
}
void CCallbackRegistry::UnregisterPointPlaced(int key) {
  Unregister(m_pointPlaced, key);
}
void CCallbackRegistry::UnregisterVisibility(int key) {
  Unregister(m_visibility, key);
}
void CCallbackRegistry::UnregisterSymbolAdded(int key) {
  Unregister(m_symbolAdded, key);
}

void CCallbackRegistry::FireSymbolRemoved(const std::string& name) {
  Fire(m_symbolRemoved, kSymbolRemovedKind, name);
}

void CCallbackRegistry::FirePointPlaced(const CPrecisionPoint& point, const std::string& name) {
  Fire(m_pointPlaced, point, name);
}

void CCallbackRegistry::FireVisibility(int showCommand, int value) {
  Fire(m_visibility, showCommand, value);
}

void CCallbackRegistry::FireSymbolAdded(const std::string& name, int value) {
  Fire(m_symbolAdded, name, value);
}
