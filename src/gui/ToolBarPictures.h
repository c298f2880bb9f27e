#pragma once

#include <QIcon>

// The pictures of the main window's tool bar and its window icon, painted once.
namespace toolbarpictures {

enum class Picture { LotteryChoice, DrawEntry, Distribution, Analysis, Help, QuickStart, WebSite, Exit };

QIcon icon(Picture picture);
QIcon windowIcon();

}  // namespace toolbarpictures
