#include "CommandRegistry.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// Whether the event can change what the rules decide, and so calls for a refresh.
bool CallsForRefresh(const QEvent& event) {
  switch (event.type()) {
    // What a change of state shown on screen brings about: painting, layout, the widgets of an
    // action following it, the pointer finding another widget under it. Asking again for these
    // would have every refresh that changes something call for the next.
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved:
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved:
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ContentsRectChange:
    case QEvent::ToolTipChange:
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Expose:
    case QEvent::PlatformSurface:
    case QEvent::ZOrderChange:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::ToolTip:
    case QEvent::StatusTip:
    case QEvent::DynamicPropertyChange:
    case QEvent::DeferredDelete:
      return false;
    default:
      return true;
  }
}

}  // namespace

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {
  m_refreshTimer.setSingleShot(true);
  m_refreshTimer.setInterval(0);
  connect(&m_refreshTimer, &QTimer::timeout, this, &CommandRegistry::Refresh);
}

CommandRegistry::~CommandRegistry() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

QAction* CommandRegistry::Define(int id, const QString& text, Action action, Rule rule, const QKeySequence& shortcut) {
  Entry& entry = m_commands[id];
  if (entry.action == nullptr) {
    entry.action = new QAction(text, this);
    entry.action->setData(id);
    connect(entry.action, &QAction::triggered, this, [this, id] { Execute(id); });
  }
  entry.action->setText(text);
  if (!shortcut.isEmpty()) entry.action->setShortcut(shortcut);
  entry.run = std::move(action);
  entry.rule = std::move(rule);
  return entry.action;
}

QAction* CommandRegistry::ActionFor(int id) {
  auto it = m_commands.find(id);
  if (it != m_commands.end()) return it->second.action;
  return Define(id, QString::number(id), {}, {});
}

bool CommandRegistry::Execute(int id) {
  auto it = m_commands.find(id);
  if (it == m_commands.end() || !it->second.run) return false;
  if (!StateOf(id).enabled) return false;
  it->second.run();
  emit executed(id);
  Refresh();
  ReturnKeyboardHome();
  return true;
}

bool CommandRegistry::InCommandBar(const QWidget* widget) const {
  // A drop-down is a window of its own whose parent is the bar's button.
  for (; widget != nullptr; widget = widget->parentWidget())
    for (const QPointer<QWidget>& bar : m_commandBars)
      if (bar == widget) return true;
  return false;
}

void CommandRegistry::ReturnKeyboardHome() {
  QWidget* home = m_keyboardHome;
  if (home == nullptr || !home->isVisible() || !home->isEnabled()) return;
  // A box or a drop-down still open keeps the keyboard until it closes.
  if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr) return;
  // The keyboard stays in a pane or a box the command gave it to; it leaves the button clicked,
  // and it comes back from a box that has closed (the window system may not have handed the
  // window back yet).
  const QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr && focus != home && !InCommandBar(focus)) return;
  if (QApplication::activeWindow() == nullptr) home->window()->activateWindow();
  home->setFocus(Qt::OtherFocusReason);
}

CommandState CommandRegistry::StateOf(int id) {
  CommandState state;
  auto it = m_commands.find(id);
  if (it == m_commands.end()) {
    state.enabled = false;
    return state;
  }
  // A command without an action is shown disabled, as a menu entry without a handler is.
  state.enabled = static_cast<bool>(it->second.run);
  if (it->second.rule) it->second.rule(state);
  return state;
}

void CommandRegistry::Refresh() {
  // A refresh asked for and not yet delivered is this one.
  m_refreshTimer.stop();
  m_refreshing = true;
  for (auto& [id, entry] : m_commands) {
    const CommandState state = StateOf(id);
    entry.action->setEnabled(state.enabled);
    entry.action->setCheckable(state.checkable || state.checked);
    entry.action->setChecked(state.checked);
    if (!state.text.isEmpty()) entry.action->setText(state.text);
  }
  m_refreshing = false;
  emit refreshed();
}

void CommandRegistry::RefreshAfterEveryEvent() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installEventFilter(this);
}

bool CommandRegistry::eventFilter(QObject* watched, QEvent* event) {
  // Nothing the refresh sends while it runs, nor the tick that delivers it, asks for another.
  if (m_refreshing || watched == &m_refreshTimer || !CallsForRefresh(*event)) return false;
  // The program's timers are QTimers (single shots included); the toolkit's own (a blinking
  // cursor, an animation, a cache's clean-up) change nothing a rule looks at.
  if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched) == nullptr &&
      !watched->inherits("QSingleShotTimer"))
    return false;
  if (event->type() == QEvent::MouseMove) {
    // The window system also reports a pointer that stays where it was (a window appearing
    // under it, the same move handed on to the parents); only a move that moves counts.
    const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
    if (at == m_lastMouse) return false;
    m_lastMouse = at;
  }
  // One refresh asked for is enough until it has run.
  if (!m_refreshTimer.isActive()) m_refreshTimer.start();
  return false;
}
