#pragma once
// A view on a new drawing, for the tests of its tools: 400 x 300 pixels at the default scale with
// the pan at (0, 0), so that plan (x, y) is at window pixel (200 + 10x, 150 - 10y). Message
// boxes are scripted, the shell has no frame, the clipboard is in memory.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "FakeViewShell.h"
#include "ScriptedPrompts.h"
#include "platform/core/Clipboard.h"
#include "view/KOVView.h"

class ViewFixture : public ::testing::Test {
 protected:
  ViewFixture() {
    SetClipboard(&clipboard);
    doc.OnNewDocument();
    view.resize(400, 300);
    SetViewHost(&view);
  }
  ~ViewFixture() override {
    SetViewHost(nullptr);
    SetClipboard(nullptr);
  }

  ScreenPoint Screen(double x, double y) const {
    ScreenPoint s;
    view.WorldToScreen(CPrecisionPoint(x, y), s);
    return s;
  }
  void CursorAt(double x, double y) { view.m_nav.cursor = Screen(x, y); }
  // Delivers what the panes and commands posted, and deletes the windows they gave up.
  static void Deliver() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  MemoryClipboard clipboard;
  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view{&doc, &shell};
};
