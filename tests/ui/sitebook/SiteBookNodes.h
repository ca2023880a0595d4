#pragma once

#include <QStringList>

#include "ui/sitebook/SiteBookNode.h"

// The node at `path` (names of folders, then the site) below `from`; null when any is missing.
inline TSiteBookNode* Find(TSiteBookNode* from, const QStringList& path) {
  TSiteBookNode* node = from;
  for (const QString& name : path) {
    TSiteBookNode* next = nullptr;
    for (int i = 0; i < node->childCount(); ++i) {
      if (node->ChildNode(i)->Name() == name) next = node->ChildNode(i);
    }
    if (next == nullptr) return nullptr;
    node = next;
  }
  return node;
}
