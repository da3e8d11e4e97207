# The layers of the tree and game/'s folders, bottom first. A file may include headers of its
# own layer and of the layers below it; inside game/, of its own folder and the folders below
# it (docs/architecture.md says why each sits where it does). cmake/CheckIncludes.cmake holds
# the tree to this order and runs as a test.
set(KEEPFALL_LAYERS engine game content app)
set(KEEPFALL_GAME_FOLDERS framework core shooting units castles hud bot)
