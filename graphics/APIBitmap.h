#pragma once

namespace igraphics
{

// One decoded image as the drawing backend holds it. The backend derives its own bitmap class
// from this and owns the image handle there. Width and height are in pixels; scale is 1 for a
// plain file, 2 for an "@2x" file, or the scale it was redrawn at; draw scale is 1 unless the
// bitmap was made by a layer.
class APIBitmap
{
public:
  APIBitmap(int width, int height, float scale, float drawScale)
      : mWidth(width), mHeight(height), mScale(scale), mDrawScale(drawScale)
  {
  }
  virtual ~APIBitmap() = default;
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  float Scale() const { return mScale; }
  float DrawScale() const { return mDrawScale; }

protected:
  int mWidth;
  int mHeight;
  float mScale;
  float mDrawScale;
};

} // namespace igraphics
