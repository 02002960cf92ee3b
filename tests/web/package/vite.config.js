// The game built by Vite as a web developer would: index.html as the entry, the package from
// node_modules, its nkb.js and nkb.wasm copied to the output because the module names them with
// new URL(..., import.meta.url).
export default {
  logLevel: 'warn',
  build: {outDir: 'dist-vite', emptyOutDir: true},
};
