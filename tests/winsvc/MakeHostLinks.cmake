# A folder tree holding a host symbolic link to a folder beside it: the only folder link Wine 8 can
# show a program (it reports it as a directory reparse point), since it cannot make one itself.
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/target/inner ${dir}/tree/sub)
file(WRITE ${dir}/target/precious.txt "keep")
file(WRITE ${dir}/target/inner/more.txt "keep")
file(WRITE ${dir}/tree/a.txt "go")
file(CREATE_LINK ${dir}/target ${dir}/tree/sub/link SYMBOLIC)
