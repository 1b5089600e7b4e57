#pragma once

class QWidget;

// Puts a popup window into the application's accessibility tree. Qt lists every top-level window
// under the application's accessible object except popups (Qt::Popup), so assistive technology
// walking the tree (AT-SPI) would never find the window or anything in it, however it is opened.
// The window keeps behaving as a popup; only its place in the tree changes.
void exposeToAssistiveTechnology(QWidget* window);
