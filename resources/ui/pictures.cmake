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
# The display scales, in percent, the pictures are also rendered at: NAME-PERCENT from FILE-PERCENT
# (mascot-150.png), each side round(side x percent / 100) pixels. At any other scale the program
# scales down the nearest larger render.
set(ui_picture_scales 125 150 200)
# The program icon (resource type ICON) and its images in file order: side length x bits per pixel.
# 16 to 32: the small icon at 100 to 200 %; 32 to 64: the large icon at those scales.
set(ui_icon_name MAINICON)
set(ui_icon_file nimbara.ico)
set(ui_icon_images 48x8 48x32 32x24 32x32 16x24 16x32 64x32 40x32 24x32 20x32)

# Every embedded picture as rows of name, file, width, height: the table above, then each picture
# at each scale.
function(ui_all_pictures out)
  set(all ${ui_pictures})
  foreach(percent ${ui_picture_scales})
    set(rows ${ui_pictures})
    while(rows)
      list(POP_FRONT rows name file w h)
      string(REGEX REPLACE "\\.([a-z]+)$" "-${percent}.\\1" scaled ${file})
      math(EXPR sw "(${w} * ${percent} + 50) / 100")
      math(EXPR sh "(${h} * ${percent} + 50) / 100")
      list(APPEND all "${name}-${percent}" ${scaled} ${sw} ${sh})
    endwhile()
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# cmake -DPRINT=ON -P pictures.cmake: the scaled rows, one "file width height" a line, for render.sh.
if(PRINT)
  ui_all_pictures(rows)
  list(LENGTH ui_pictures skip)
  list(SUBLIST rows ${skip} -1 rows)
  while(rows)
    list(POP_FRONT rows name file w h)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${file} ${w} ${h}")
  endwhile()
endif()
