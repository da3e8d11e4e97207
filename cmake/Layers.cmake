# The layers of the tree and game/'s folders, bottom first. A file may include headers of its
# own layer and of the layers below it; inside game/, of its own folder and the folders below
# it (docs/architecture.md says why each sits where it does). cmake/CheckIncludes.cmake holds
# the tree to this order and runs as a test.
set(KEEPFALL_LAYERS engine game content app)
set(KEEPFALL_GAME_FOLDERS framework core shooting units castles hud bot)

# The sources of a layer, read by both builds (CMakeLists.txt and web/CMakeLists.txt): its
# folder's .cpp files by glob, so that adding a file needs no edit. `backend` picks the
# engine's platform files: desktop (SDL and the desktop frame loop) or web (engine/platform/web).
function(keepfall_layer_sources layer root backend out)
    if(layer STREQUAL "app")
        file(GLOB files CONFIGURE_DEPENDS ${root}/app/*.cpp)
    else()
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/${layer}/*.cpp)
    endif()
    if(layer STREQUAL "engine")
        if(backend STREQUAL "desktop")
            list(FILTER files EXCLUDE REGEX "/engine/platform/web/")
        elseif(backend STREQUAL "web")
            list(FILTER files EXCLUDE REGEX "/engine/platform/(Window|Sdl[A-Za-z]*|FrameLoop)\\.cpp$")
        else()
            message(FATAL_ERROR "keepfall_layer_sources: backend '${backend}' is neither desktop "
                                "nor web")
        endif()
    endif()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# The layers as targets, bottom first, each linking the one below it: the static libraries
# engine, game and content, and the executable keepfall (app). Each build then adds its own
# options and the engine's outside libraries to them.
function(keepfall_add_layers root backend)
    set(below "")
    foreach(layer IN LISTS KEEPFALL_LAYERS)
        keepfall_layer_sources(${layer} ${root} ${backend} sources)
        if(layer STREQUAL "app")
            add_executable(keepfall ${sources})
            target_link_libraries(keepfall PRIVATE ${below})
        else()
            add_library(${layer} STATIC ${sources})
            if(below)
                target_link_libraries(${layer} PUBLIC ${below})
            endif()
        endif()
        if(layer STREQUAL "game")
            # The build a kept match was recorded by: another build's replays are refused, not
            # shown diverging. Read at every configure (scripts/build configures each time).
            execute_process(COMMAND git describe --always --dirty --abbrev=12
                WORKING_DIRECTORY ${root} OUTPUT_VARIABLE build_id
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(NOT build_id)
                set(build_id unknown)
            endif()
            set_source_files_properties(${root}/game/framework/MatchRecord.cpp PROPERTIES
                COMPILE_DEFINITIONS KEEPFALL_BUILD_ID="${build_id}")
        endif()
        set(below ${layer})
    endforeach()
endfunction()
