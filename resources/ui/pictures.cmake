# The window's pictures and the program icon, one table for the resource script and the size check.
# Each picture: resource name (type RCDATA), file, width, height. PNGs carry alpha; BODY_FILL is a JPEG.
set(ui_pictures
  BORDER_LEFT      border_left.png       6 400
  BORDER_RIGHT     border_right.png      6 400
  BODY_FILL        body_fill.jpg         1 400
  MASCOT           mascot.png           89  83
  TRAVELLER        traveller.png       130  87
  SLOGAN           slogan.png          308  97
  PANEL            panel.png            92 240
  HAND_SLOGAN      hand_slogan.png     200  27
  FOLDER           folder.png           32  26
  MIN_NORMAL       min_normal.png       28  23
  MIN_HOT          min_hot.png          28  23
  MIN_PRESSED      min_pressed.png      28  23
  CLOSE_NORMAL     close_normal.png     28  23
  CLOSE_HOT        close_hot.png        28  23
  CLOSE_PRESSED    close_pressed.png    28  23
  SERVICE_FLIGHT   service_flight.png   74  74
  SERVICE_HOTEL    service_hotel.png    74  74
  SERVICE_GUIDE    service_guide.png    74  74
  SERVICE_TRAIN    service_train.png    74  74
)
# The program icon (resource type ICON) and its images in file order: side length x bits per pixel.
set(ui_icon_name MAINICON)
set(ui_icon_file nimbara.ico)
set(ui_icon_images 48x8 48x32 32x24 32x32 16x24 16x32)
