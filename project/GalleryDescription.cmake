# The enemy gallery's description: the editor's whole description (header, sprites, fonts,
# objects and code indices) with its rooms replaced by the gallery's.
#   cmake -DDESCRIPTION=<game.json> -DROOMS=<enemies.json> -DOUTPUT=<file> -P GalleryDescription.cmake
file(READ ${DESCRIPTION} game)
file(READ ${ROOMS} gallery)
string(JSON rooms GET "${gallery}" rooms)
string(JSON game SET "${game}" rooms "${rooms}")
file(WRITE ${OUTPUT} "${game}\n")
