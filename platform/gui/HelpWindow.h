#pragma once
// The program's own help window, for a desktop without a browser: the installed help pages in a
// text browser, whose links lead from page to page, with back, forward and contents.

#include <QWidget>

class QAction;
class QTextBrowser;
class QUrl;

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the page (a file of the help folder); its own folder serves the pages it links to.
  void ShowPage(const QString& path);
  QTextBrowser* Browser() const { return m_pBrowser; }

 private:
  void OnSourceChanged(const QUrl& source);

  QTextBrowser* m_pBrowser = nullptr;
  QAction* m_pBack = nullptr;
  QAction* m_pForward = nullptr;
};
