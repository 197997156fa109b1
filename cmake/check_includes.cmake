# Fails when a source under ROOT includes with "../": such an include would reach
# a layer's headers around the links that keep the layers apart.
file(GLOB_RECURSE sources ${ROOT}/*.h ${ROOT}/*.cpp)
foreach(source ${sources})
    file(STRINGS ${source} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    if(climbing)
        message(FATAL_ERROR "${source}: an include climbs with \"..\": ${climbing}")
    endif()
endforeach()
