#pragma once
// The view's listener registry: panes that must follow events elsewhere (a symbol added or
// removed, a point placed, companion panes shown or hidden) register a callback in the list they
// want, and the code where the event happens fires that list.
//
// Every registration is tied to a context object: when the context is destroyed its entries are
// dropped, so a listener never runs after its pane is gone, even when the pane forgot to
// unregister. Keys come from one counter for the whole process; a listener keeps its keys to
// unregister early.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "model/PrecisionPoint.h"

class CCallbackRegistry {
 public:
  // List 0: the kind code (2) and the removed symbol's name.
  using SymbolRemovedCallback = std::function<void(int kind, const std::string& name)>;
  // List 1: the placed point and the name of the marker or symbol positioned there (may be empty).
  using PointPlacedCallback = std::function<void(const CPrecisionPoint& point, const std::string& name)>;
  // List 2: the show command (5 shows, 0 hides) and a second value passed through.
  using VisibilityCallback = std::function<void(int showCommand, int value)>;
  // List 3: the added symbol's name and a second value passed through.
  using SymbolAddedCallback = std::function<void(const std::string& name, int value)>;

  // The kind code handed to symbol-removed listeners.
  static constexpr int kSymbolRemovedKind = 2;

  CCallbackRegistry() = default;
  ~CCallbackRegistry();
  CCallbackRegistry(const CCallbackRegistry&) = delete;
  CCallbackRegistry& operator=(const CCallbackRegistry&) = delete;

  // Each registration appends an entry and returns its key. The entry lives until it is
  // unregistered or its context is destroyed; a null context ties it to nothing.
  int RegisterSymbolRemoved(QObject* context, SymbolRemovedCallback callback);
  int RegisterPointPlaced(QObject* context, PointPlacedCallback callback);
  int RegisterVisibility(QObject* context, VisibilityCallback callback);
  int RegisterSymbolAdded(QObject* context, SymbolAddedCallback callback);

  // Remove the entry with the key from its list; an unknown key changes nothing.
  void UnregisterSymbolRemoved(int key);
  void UnregisterPointPlaced(int key);
  void UnregisterVisibility(int key);
  void UnregisterSymbolAdded(int key);

  // Call every live entry of the list in registration order.
  void FireSymbolRemoved(const std::string& name);
  void FirePointPlaced(const CPrecisionPoint& point, const std::string& name = {});
  void FireVisibility(int showCommand, int value);
  void FireSymbolAdded(const std::string& name, int value);

  // The number of entries of each list (entries of destroyed contexts included until dropped).
  int SymbolRemovedCount() const { return static_cast<int>(m_symbolRemoved.size()); }
  int PointPlacedCount() const { return static_cast<int>(m_pointPlaced.size()); }
  int VisibilityCount() const { return static_cast<int>(m_visibility.size()); }
  int SymbolAddedCount() const { return static_cast<int>(m_symbolAdded.size()); }

  // The key the next registration will get (one counter for every registry of the process).
  static int PeekNextKey();

 private:
  template <typename Callback>
  struct Entry {
    int key = -1;
    bool hasContext = false;
    QPointer<QObject> context;
    Callback callback;
    QMetaObject::Connection destroyedConnection;
  };
  template <typename Callback>
  using List = std::vector<Entry<Callback>>;

  template <typename Callback>
  int Register(List<Callback>& list, QObject* context, Callback callback);
  template <typename Callback>
  static void Unregister(List<Callback>& list, int key);
  template <typename Callback, typename... Args>
  static void Fire(List<Callback>& list, const Args&... args);
  template <typename Callback>
  static void DisconnectAll(List<Callback>& list);

  List<SymbolRemovedCallback> m_symbolRemoved;
  List<PointPlacedCallback> m_pointPlaced;
  List<VisibilityCallback> m_visibility;
  List<SymbolAddedCallback> m_symbolAdded;
};
