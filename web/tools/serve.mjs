// Serves a built site on 127.0.0.1 (tools/play-web.sh): node web/tools/serve.mjs DIR PORT
import { resolve } from 'node:path';
import { serve } from './browser.mjs';

const [dir = 'build/web', port = '8080'] = process.argv.slice(2);
const site = await serve(resolve(dir), Number(port));
console.log(`serving ${resolve(dir)} at ${site.url}`);
