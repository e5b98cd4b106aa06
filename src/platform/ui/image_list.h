#pragma once
// A list of pictures reached by 1-based index or by key, which trees and
// grids take their pictures from.

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

namespace veltrane {

class ImageList {
 public:
  // Appends a picture and returns its 1-based index. A key already in the
  // list raises ControlError(kErrKeyNotUnique); an empty key adds a picture
  // reachable by index only.
  int Add(const QString& key, const QIcon& picture);
  int Add(const QIcon& picture) { return Add(QString(), picture); }

  // A null icon when there is no such picture.
  QIcon Picture(const QString& key) const;
  QIcon Picture(int index) const;
  // 0 when the key is not in the list.
  int IndexOf(const QString& key) const;
  bool Contains(const QString& key) const { return IndexOf(key) > 0; }
  QString KeyAt(int index) const;
  int Count() const { return static_cast<int>(images_.size()); }

  void Remove(int index);
  void Clear() {
    images_.clear();
    ++generation_;
  }
  // Changes whenever a picture is added or removed, so that a holder of
  // pictures taken from the list knows to take them again.
  quint64 Generation() const { return generation_; }

  // Size the pictures are shown at by the controls that use the list.
  QSize ImageSize() const { return size_; }
  void SetImageSize(QSize size) { size_ = size; }

 private:
  struct Image {
    QString key;
    QIcon picture;
  };
  QList<Image> images_;
  QSize size_{16, 16};
  quint64 generation_ = 0;
};

}  // namespace veltrane
