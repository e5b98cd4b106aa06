/*
 * Keeps pictures in the order they were added and finds a key by searching from the front. Lookups
 * that fail give zero or an empty value and do not throw.
 */
#include "platform/ui/image_list.h"

#include "platform/ui/control_error.h"

namespace veltrane {

int ImageList::Add(const QString& key, const QIcon& picture) {
  // Checked before appending, so a refused key leaves the list and its generation unchanged.
  if (!key.isEmpty() && Contains(key)) { throw ControlError(kErrKeyNotUnique, "Key is not unique in collection"); }
  images_.append(Image{key, picture});
  ++generation_;
  return Count();
}

int ImageList::IndexOf(const QString& key) const {
  if (key.isEmpty()) return 0;
  for (int i = 0; i < images_.size(); ++i) {
    if (images_[i].key == key) return i + 1;
  }
  return 0;
}

QIcon ImageList::Picture(const QString& key) const {
  const int index = IndexOf(key);
  return index > 0 ? images_[index - 1].picture : QIcon();
}

QIcon ImageList::Picture(int index) const {
  if (index < 1 || index > Count()) return QIcon();
  return images_[index - 1].picture;
}

QString ImageList::KeyAt(int index) const {
  if (index < 1 || index > Count()) return QString();
  return images_[index - 1].key;
}

void ImageList::Remove(int index) {
  if (index >= 1 && index <= Count()) {
    // Later pictures move down one index: after removing 1, the old 2 is 1.
    images_.removeAt(index - 1);
    ++generation_;
  }
}

}  // namespace veltrane
