// The image classes of every format, made known to the resource manager's
// image factory (wResources::createImage and loadImage).
#ifndef QLM_IMAGE_IMAGECLASSES_H
#define QLM_IMAGE_IMAGECLASSES_H

// Registers the GIF, XBM, BMP, JPEG and TIFF classes. Call once before the
// first picture is made (the factory's table is process-wide); calling it
// again changes nothing.
void registerImageClasses();

#endif
